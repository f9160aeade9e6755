/*
 * Writes a journal line by line and makes its contents independent of where the base folder lies.
 * Text converts to UTF-8 and hands over to Utf8Text, which shortens paths under the base before
 * escaping; Path treats a single path likewise. They only return strings: Line does the writing
 * and escapes nothing, so a raw newline given to it splits the entry.
 */
#include "app/journal.h"

#include "files/code_page.h"

namespace ardevo {

namespace {

std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        absolute = path;
    }
    // Resolving links keeps "/tmp" and its real name from giving two spellings of one file.
    auto canonical = std::filesystem::weakly_canonical(absolute, ec);
    return (ec ? absolute : canonical).lexically_normal();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return;
    }
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Steps past the inserted text, so a replacement that itself contains `from` is not
        // searched again and the loop ends.
        pos += to.size();
    }
}

}  // namespace

std::string EscapeJournalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

Journal::Journal(std::FILE* out, std::filesystem::path baseFolder)
    : out_(out), base_(Normalised(baseFolder)) {
    basePrefix_ = base_.generic_string();
    // The closing slash keeps siblings out: with base /a/quiz, /a/quiz/x becomes ./x while
    // /a/quiz2/x stays as it is.
    if (basePrefix_.empty() || basePrefix_.back() != '/') {
        basePrefix_.push_back('/');
    }
}

void Journal::Line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

std::string Journal::Utf8Text(std::string_view utf8) const {
    std::string text(utf8);
    // The program names files by their absolute paths in its messages.
    ReplaceAll(text, basePrefix_, "./");
    return EscapeJournalText(text);
}

std::string Journal::Text(std::string_view ansi) const {
    return Utf8Text(AnsiToUtf8(ansi));
}

std::string Journal::Path(const std::filesystem::path& path) const {
    const auto normal = Normalised(path);
    const auto relative = normal.lexically_relative(base_);
    // An empty result means no relative form exists, and a leading ".." means the path lies
    // outside the base; both are written absolute.
    if (!relative.empty() && *relative.begin() != "..") {
        return EscapeJournalText("./" + relative.generic_string());
    }
    return EscapeJournalText(normal.generic_string());
}

}  // namespace ardevo
