/*
 * Measures and cuts UTF-8 text in whole code points and turns it into text of a single-byte code
 * page. Counting, cutting and converting all step by SequenceLength, so they agree on where a
 * character ends. They differ at a bad byte: the count gives up, the cut stops before it, and the
 * conversion writes '?' and goes on. No state is kept between calls.
 */
#include "files/unicode_text.h"

#include "files/code_page.h"
#include "files/transliteration.h"

namespace ardevo {

namespace {

// The length of the valid UTF-8 sequence at `pos`, 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    // Reads unchecked: `pos` must lie inside the text, and a later byte is read only after
    // `continuation` has found it there.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const auto continuation = [&](std::size_t i) {
        return pos + i < text.size() && (b(i) & 0xC0) == 0x80;
    };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    // C0 and C1 are no valid leads, as they could only spell values below 0x80 in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // Overlong forms and surrogates.
        if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // Overlong forms and values past U+10FFFF.
        if ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

}  // namespace

std::optional<std::size_t> Utf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const auto length = SequenceLength(text, pos);
        if (length == 0)
            return std::nullopt;
        pos += length;
    }
    return count;
}

bool IsUtf8Within(std::string_view text, std::size_t maxChars) {
    const auto count = Utf8Characters(text);
    return count && *count <= maxChars;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    // With a limit of 2, "aéb" moves `pos` to 1 and then 3, so the cut falls after both bytes of
    // the é.
    for (std::size_t count = 0; pos < text.size() && count < maxChars; ++count) {
        const auto length = SequenceLength(text, pos);
        if (length == 0)
            break;
        pos += length;
    }
    return text.substr(0, pos);
}

CodePageText Utf8ToCodePageTransliterated(std::string_view utf8, CodePage page) {
    CodePageText out;
    const auto put = [&](char32_t c) {
        const auto byte = page == CodePage::Oem ? UnicodeToOem(c) : UnicodeToAnsi(c);
        // A zero byte counts as not held, so U+0000, and the 0 that stands for a failed decode,
        // goes on to the fallbacks below.
        if (byte && *byte != '\0') {
            out.bytes.push_back(*byte);
            return true;
        }
        return false;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto length = SequenceLength(utf8, pos);
        if (length == 0) {
            out.bytes.push_back('?');
            ++out.unknown;
            // One byte only, so that a character right after the bad byte is still read: C3 41
            // gives '?' and then 'A'.
            ++pos;
            continue;
        }
        const auto decoded = DecodeUtf8(utf8.substr(pos, length));
        pos += length;
        const char32_t c = decoded && !decoded->empty() ? decoded->front() : 0;
        if (put(c))
            continue;
        // Every replacement is printable ASCII, which both code pages hold as it is.
        if (const auto replacement = TransliterationOf(c)) {
            out.bytes += *replacement;
            ++out.transliterated;
        } else {
            out.bytes.push_back('?');
            ++out.unknown;
        }
    }
    return out;
}

std::string Utf8ThroughOem(std::string_view utf8) {
    return OemToUtf8(AnsiToOem(Utf8ToCodePageTransliterated(utf8, CodePage::Ansi).bytes));
}

}  // namespace ardevo
