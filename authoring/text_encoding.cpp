/*
 * Works out how a word list's bytes are encoded and rewrites them as UTF-8. DecodeWordListText
 * settles the encoding first, from the caller's choice, a byte-order mark or a test for valid
 * UTF-8, and then drops a mark and runs the matching conversion. A guess carries the place of the
 * byte that ruled UTF-8 out. UTF-16 can fail half way: the error is then set and the text decoded
 * so far stays in the result, so callers must ask ok() first.
 */
#include "authoring/text_encoding.h"

#include <algorithm>
#include <cctype>

#include "files/code_page.h"

namespace ardevo {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

void AppendUtf8(std::string& out, char32_t c) {
    // ASCII is its own UTF-8 byte, which spares the common character an EncodeUtf8 call.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out += EncodeUtf8(c);
    }
}

std::string SingleBytes(std::string_view bytes, bool windows1252) {
    std::string out;
    // A byte from 0x80 on grows to two or three in UTF-8. The extra eighth is only a first
    // estimate; the string grows further when needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        // Windows-1252's five undefined bytes read as the control characters Latin-1 gives
        // them, which the checks then refuse with their place.
        const char32_t c = windows1252 ? AnsiToUnicode(b).value_or(byte) : byte;
        AppendUtf8(out, c);
    }
    return out;
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, DecodedText& result) {
    std::string& out = result.utf8;
    out.reserve(bytes.size());
    int line = 1;
    // Reads the two bytes from `at` on, so each caller checks first that at + 1 lies inside the
    // text. The bytes 41 00 give 0x41 when the low byte comes first.
    const auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        // A pair needs four bytes from here. D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                // Skips the low half; the loop's own step then passes the high one.
                at += 2;
                AppendUtf8(out, c);
                continue;
            }
        }
        // Reached by a low half on its own, or by a high half that has no low half after it or
        // stands at the end.
        if (c >= 0xD800 && c <= 0xDFFF) {
            result.errorLine = line;
            result.error =
                "not valid UTF-16: a surrogate without its pair (say --encoding to "
                "read the file otherwise)";
            return;
        }
        // Raised after the surrogate check, so an error names the line its character stands on.
        line += c == '\n' ? 1 : 0;
        AppendUtf8(out, c);
    }
    // The loop stops one byte short when the number of bytes is odd.
    if (at < bytes.size()) {
        result.errorLine = line;
        result.error = "not valid UTF-16: the file ends in half a character";
    }
}

}  // namespace

std::optional<TextEncoding> TextEncodingNamed(std::string_view name) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (const char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "utf-8" || lower == "utf8")
        return TextEncoding::Utf8;
    if (lower == "utf-16" || lower == "utf16")
        return TextEncoding::Utf16;
    if (lower == "windows-1252" || lower == "cp1252")
        return TextEncoding::Windows1252;
    if (lower == "latin-1" || lower == "latin1" || lower == "iso-8859-1")
        return TextEncoding::Latin1;
    return std::nullopt;
}

std::string_view TextEncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16:
            return "UTF-16";
        case TextEncoding::Windows1252:
            return "Windows-1252";
        case TextEncoding::Latin1:
            return "Latin-1";
    }
    return "";
}

DecodedText DecodeWordListText(std::string_view bytes, std::optional<TextEncoding> forced) {
    DecodedText result;
    // Taken before any prefix is removed, because the UTF-16 case below needs it again, also for a
    // forced encoding.
    const bool utf16Mark = bytes.starts_with(Utf16LeMark) || bytes.starts_with(Utf16BeMark);
    CodePageFailure failure;
    if (!forced) {
        // DecodeUtf8 runs only when neither mark is there, which is the one way into the guess
        // below, so `failure` is filled whenever that branch reads it.
        if (bytes.starts_with(Utf8Mark) || (!utf16Mark && DecodeUtf8(bytes, &failure))) {
            forced = TextEncoding::Utf8;
        } else if (utf16Mark) {
            forced = TextEncoding::Utf16;
        } else {
            forced = TextEncoding::Windows1252;
            result.guessed = true;
            // A list that is UTF-8 but for a damaged byte is better mended than guessed at:
            // the notice says where to look.
            const std::string_view before = bytes.substr(0, failure.byteOffset);
            const auto lineStart = before.find_last_of('\n');
            const std::string_view line =
                lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
            result.notUtf8Line =
                1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
            // Continuation bytes (10xxxxxx) are not counted, so the column is in characters: after
            // "n\xC3\xA9", three bytes but two characters, the bad byte is at column 3.
            result.notUtf8Column =
                1 + static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) {
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                }));
        }
    }
    result.encoding = *forced;
    switch (*forced) {
        case TextEncoding::Utf8:
            if (bytes.starts_with(Utf8Mark))
                bytes.remove_prefix(Utf8Mark.size());
            result.utf8 = std::string(bytes);
            break;
        case TextEncoding::Utf16: {
            bool bigEndian = bytes.starts_with(Utf16BeMark);
            if (utf16Mark) {
                bytes.remove_prefix(2);
            } else {
                // Without a mark, the half of the bytes that holds more zeros is the high half:
                // every Latin letter has a zero there.
                std::size_t evenZeros = 0, oddZeros = 0;
                // In little-endian text "A" is 41 00, with its zero at an odd index. Equal counts,
                // as in a text without zeros, read as little-endian.
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    (i % 2 ? oddZeros : evenZeros) += bytes[i] == '\0' ? 1 : 0;
                bigEndian = evenZeros > oddZeros;
            }
            DecodeUtf16(bytes, bigEndian, result);
            break;
        }
        case TextEncoding::Windows1252:
        case TextEncoding::Latin1:
            result.utf8 = SingleBytes(bytes, *forced == TextEncoding::Windows1252);
            break;
    }
    return result;
}

}  // namespace ardevo
