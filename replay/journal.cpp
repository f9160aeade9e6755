#include "replay/journal.h"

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
    auto withSlash = [](std::string prefix) {
        if (prefix.empty() || prefix.back() != '/') {
            prefix.push_back('/');
        }
        return prefix;
    };
    basePrefix_ = withSlash(base_.generic_string());
    // The program's messages name files as they were given, which may be through a link to
    // the folder rather than under its real name.
    std::error_code ec;
    const auto given = std::filesystem::absolute(baseFolder, ec);
    givenPrefix_ = ec ? basePrefix_ : withSlash(given.lexically_normal().generic_string());
}

void Journal::Line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

std::string Journal::Utf8Text(std::string_view utf8) const {
    std::string text(utf8);
    // The program names files by their absolute paths in its messages. The longer spelling
    // goes first, so that the other cannot match inside it.
    const bool givenFirst = givenPrefix_.size() > basePrefix_.size();
    ReplaceAll(text, givenFirst ? givenPrefix_ : basePrefix_, "./");
    ReplaceAll(text, givenFirst ? basePrefix_ : givenPrefix_, "./");
    return EscapeJournalText(text);
}

std::string Journal::Text(std::string_view text) const {
    return Utf8Text(text);
}

std::string Journal::Path(const std::filesystem::path& path) const {
    const auto normal = Normalised(path);
    const auto relative = normal.lexically_relative(base_);
    if (!relative.empty() && *relative.begin() != "..") {
        return EscapeJournalText("./" + relative.generic_string());
    }
    return EscapeJournalText(normal.generic_string());
}

}  // namespace ardevo
