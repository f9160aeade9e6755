#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace ardevo {

// The record of everything a person would have seen, one UTF-8 line per event. Texts are
// escaped (a backslash as \\, a line break as \n, a tab as \t) so that every event stays on
// one line, and paths under the base folder are written from "./" so that a journal does not
// depend on where its script ran.
class Journal {
public:
    // `out` is not owned and stays open for the journal's life.
    Journal(std::FILE* out, std::filesystem::path baseFolder);

    // Writes one finished line (already escaped) and flushes it, so that a run that is
    // killed or fails leaves every line before it.
    void Line(std::string_view line);

    // A text of the program, escaped, with the base folder shortened.
    std::string Text(std::string_view text) const;
    // A UTF-8 text, escaped, with the base folder shortened.
    std::string Utf8Text(std::string_view utf8) const;
    // A path: "./…" under the base folder, otherwise absolute; escaped.
    std::string Path(const std::filesystem::path& path) const;

    const std::filesystem::path& BaseFolder() const { return base_; }

private:
    std::FILE* out_;
    std::filesystem::path base_;
    std::string basePrefix_;   // the base folder's real absolute path with a trailing '/'
    std::string givenPrefix_;  // the same as given (perhaps through a link)
};

// Backslash, line feed and tab become two-character escapes; everything else stays.
std::string EscapeJournalText(std::string_view utf8);

}  // namespace ardevo
