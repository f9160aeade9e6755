#include "authoring/anki_markup.h"

#include <cctype>

#include "authoring/html_text.h"
#include "authoring/plural.h"

namespace ardevo {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The length of the sound reference or image tag at the start of `text`, or 0. An image tag is
// removed from any list, HTML or not: no word a learner types is one.
std::size_t ReferenceLength(std::string_view text, MarkupCounts& counts) {
    if (text.starts_with("[sound:")) {
        const auto end = text.find(']');
        if (end == std::string_view::npos)
            return 0;
        ++counts.sounds;
        return end + 1;
    }
    if (StartsWithIgnoringCase(text, "<img") &&
        (text.size() == 4 || std::isspace(static_cast<unsigned char>(text[4])) || text[4] == '/' ||
         text[4] == '>')) {
        const auto end = text.find('>');
        if (end == std::string_view::npos)
            return 0;
        ++counts.images;
        return end + 1;
    }
    return 0;
}

// `text` with the pieces `step` knows rewritten. At each character of `marks`, step(rest, out)
// appends the replacement of the piece that starts there and gives its length, or gives 0 to
// keep the character as it is.
template <typename Step>
std::string Rewritten(std::string_view text, std::string_view marks, Step step) {
    std::string out;
    while (!text.empty()) {
        const auto next = text.find_first_of(marks);
        out += text.substr(0, next);
        if (next == std::string_view::npos)
            break;
        text.remove_prefix(next);
        if (const std::size_t length = step(text, out)) {
            text.remove_prefix(length);
        } else {
            out.push_back(text.front());
            text.remove_prefix(1);
        }
    }
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string WithoutReferences(std::string_view text, MarkupCounts& counts) {
    return Rewritten(text, "[<", [&](std::string_view rest, const std::string& out) {
        std::size_t length = ReferenceLength(rest, counts);
        // The blanks on both sides of a removed reference become one.
        if (length > 0 && (out.empty() || IsBlank(out.back())) && length < rest.size() &&
            IsBlank(rest[length])) {
            ++length;
        }
        return length;
    });
}

// "{{c12::" at the start of `text`: the length of that opening, or 0.
std::size_t ClozeOpening(std::string_view text) {
    if (!text.starts_with("{{c") && !text.starts_with("{{C"))
        return 0;
    std::size_t i = 3;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == 3 || !text.substr(i).starts_with("::"))
        return 0;
    return i + 2;
}

std::string WithClozeAnswers(std::string_view text, MarkupCounts& counts) {
    return Rewritten(text, "{", [&](std::string_view rest, std::string& out) -> std::size_t {
        const std::size_t opening = ClozeOpening(rest);
        const auto close = opening ? rest.find("}}", opening) : std::string_view::npos;
        if (close == std::string_view::npos)
            return 0;
        const std::string_view inner = rest.substr(opening, close - opening);
        out += inner.substr(0, inner.find("::"));  // the hint after "::" is no part of it
        ++counts.clozes;
        return close + 2;
    });
}

// "[die Zeitung]" gives "die Zeitung"; a bracket without its partner, or around nothing, stays.
std::string WithoutBlankBrackets(std::string_view text, MarkupCounts& counts) {
    return Rewritten(text, "[", [&](std::string_view rest, std::string& out) -> std::size_t {
        const auto close = rest.find_first_of("[]", 1);
        if (close == std::string_view::npos || rest[close] != ']' || close == 1)
            return 0;
        out += rest.substr(1, close - 1);
        ++counts.brackets;
        return close + 1;
    });
}

}  // namespace

std::string WithoutMarkup(std::string_view field, bool html, bool answer, MarkupCounts& counts) {
    // Most fields hold none of it: they are given back as they are.
    if (field.find_first_of(answer ? "[<{" : "<{") == std::string_view::npos &&
        field.find("[sound:") == std::string_view::npos) {
        return html ? HtmlToText(field) : std::string(field);
    }
    std::string text = WithoutReferences(field, counts);
    if (html)
        text = HtmlToText(text);
    text = WithClozeAnswers(text, counts);
    return answer ? WithoutBlankBrackets(text, counts) : text;
}

std::vector<std::string> MarkupNotices(const MarkupCounts& counts) {
    std::vector<std::string> notices;
    if (counts.sounds > 0)
        notices.push_back(Counted(counts.sounds, "sound") + " removed");
    if (counts.images > 0)
        notices.push_back(Counted(counts.images, "image") + " removed");
    if (counts.clozes > 0) {
        notices.push_back(
            Counted(counts.clozes, "cloze deletion") +
            (counts.clozes == 1 ? " replaced by its answer" : " replaced by their answers"));
    }
    if (counts.brackets > 0) {
        notices.push_back(Counted(counts.brackets, "answer") +
                          (counts.brackets == 1
                               ? " taken out of its fill-in-the-blank brackets"
                               : " taken out of their fill-in-the-blank brackets"));
    }
    return notices;
}

}  // namespace ardevo
