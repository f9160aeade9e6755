/*
 * Checks UTF-8 texts against the code pages they must survive and turns them into the bytes they
 * are kept in. Encoding stops at the first character that fails and reports it through the
 * caller's problem, while CharacterOutside applies the same page tests but returns just the
 * character. Both work on decoded code points and share the control character test. The functions
 * keep no state between calls.
 */
#include "authoring/source_text.h"

#include <algorithm>
#include <cstdio>

#include "files/code_page.h"
#include "files/transliteration.h"

namespace ardevo {

namespace {

// The ranges are code points, not Windows-1252 bytes: the euro sign is byte 0x80 there but arrives
// as U+20AC and passes, while U+0080 is refused.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// What to write instead of a character the code pages lack: the replacement --transliterate
// would make.
std::string Suggestion(char32_t c) {
    if (const auto replacement = TransliterationOf(c))
        return "; write \"" + std::string(*replacement) + "\" instead";
    return "";
}

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

// A control character is given by number alone, since printing it raw could garble the message.
std::string DescribeCharacter(char32_t c) {
    if (IsControl(c))
        return Hex(c);
    return "'" + EncodeUtf8(c) + "' (" + Hex(c) + ")";
}

// In valid text each character has exactly one byte that is not of the form 10xxxxxx: œ is C5 93,
// and only C5 is counted.
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char ch : utf8) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// `problem` is written only on failure. An empty text succeeds at once, because all_of holds for
// an empty range.
std::optional<std::string> EncodeSourceText(std::string_view utf8, TextCodePage page,
                                            TextProblem& problem) {
    // Printable ASCII is the same bytes in UTF-8 and in both code pages: most words of a
    // list are, and they need no decoding.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(utf8);
    CodePageFailure failure;
    const auto decoded = DecodeUtf8(utf8, &failure);
    if (!decoded) {
        problem = {failure.column, "the text is not valid UTF-8"};
        return std::nullopt;
    }
    std::string out;
    out.reserve(decoded->size());
    std::size_t column = 0;
    for (const char32_t c : *decoded) {
        ++column;
        if (IsControl(c)) {
            problem = {column, "control character " + Hex(c) +
                                   ": a text holds printable "
                                   "characters only"};
            return std::nullopt;
        }
        // UTF-8 texts are checked for control characters only; `out` stays empty and the input
        // itself is returned at the end.
        if (page == TextCodePage::Utf8)
            continue;
        const auto ansi = UnicodeToAnsi(c);
        const auto oem = UnicodeToOem(c);
        // Windows-1252 is required even of a text kept in code page 850, because it is shown in
        // the former. A character missing from both pages is therefore reported against
        // Windows-1252.
        if (!ansi) {
            const char* why = page == TextCodePage::Oem ? "in which the program shows this text"
                                                        : "in which the quiz file keeps its texts";
            problem = {column,
                       DescribeCharacter(c) + " is not in Windows-1252, " + why + Suggestion(c)};
            return std::nullopt;
        }
        // œ is in Windows-1252 but not in code page 850, so it passes for Ansi and fails here for
        // Oem and AnsiThroughOem.
        if (!oem && page != TextCodePage::Ansi) {
            const char* why = page == TextCodePage::Oem
                                  ? "in which the index and dictionary files keep their texts"
                                  : "through which the program passes this text";
            problem = {column,
                       DescribeCharacter(c) + " is not in code page 850, " + why + Suggestion(c)};
            return std::nullopt;
        }
        // The checks above guarantee that the chosen byte exists. AnsiThroughOem keeps the
        // Windows-1252 byte: é is stored as E9, and as 82 only for Oem.
        out.push_back(page == TextCodePage::Oem ? *oem : *ansi);
    }
    return page == TextCodePage::Utf8 ? std::string(utf8) : out;
}

std::optional<char32_t> CharacterOutside(std::string_view utf8, TextCodePage page) {
    const auto decoded = DecodeUtf8(utf8);
    if (!decoded || page == TextCodePage::Utf8)
        return std::nullopt;
    // Control characters need a pass of their own: with œ followed by a tab, a single loop would
    // return œ before it met the tab.
    for (const char32_t c : *decoded) {
        if (IsControl(c))
            return std::nullopt;
    }
    for (const char32_t c : *decoded) {
        if (!UnicodeToAnsi(c) || (page != TextCodePage::Ansi && !UnicodeToOem(c)))
            return c;
    }
    return std::nullopt;
}

}  // namespace ardevo
