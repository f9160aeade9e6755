/*
 * Turns an HTML fragment into plain text in a single left-to-right scan. Blanks, breaking tags and
 * references to blanks write nothing themselves but set one pending flag, and `put` turns that
 * into a single space before the next visible character. Reference decodes what follows an '&',
 * using the sorted table for names and its own arithmetic for numbers. Whatever is not recognized
 * as a tag or a reference is copied byte for byte.
 */
#include "authoring/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "files/code_page.h"

namespace ardevo {

namespace {

// Sorted by name, for the binary search.
constexpr std::array<std::pair<std::string_view, char32_t>, 118> NamedReferences = {{
    {"AElig", 0xC6},   {"Aacute", 0xC1},  {"Acirc", 0xC2},    {"Agrave", 0xC0},
    {"Aring", 0xC5},   {"Atilde", 0xC3},  {"Auml", 0xC4},     {"Ccedil", 0xC7},
    {"ETH", 0xD0},     {"Eacute", 0xC9},  {"Ecirc", 0xCA},    {"Egrave", 0xC8},
    {"Euml", 0xCB},    {"Iacute", 0xCD},  {"Icirc", 0xCE},    {"Igrave", 0xCC},
    {"Iuml", 0xCF},    {"Ntilde", 0xD1},  {"OElig", 0x152},   {"Oacute", 0xD3},
    {"Ocirc", 0xD4},   {"Ograve", 0xD2},  {"Oslash", 0xD8},   {"Otilde", 0xD5},
    {"Ouml", 0xD6},    {"THORN", 0xDE},   {"Uacute", 0xDA},   {"Ucirc", 0xDB},
    {"Ugrave", 0xD9},  {"Uuml", 0xDC},    {"Yacute", 0xDD},   {"Yuml", 0x178},
    {"aacute", 0xE1},  {"acirc", 0xE2},   {"acute", 0xB4},    {"aelig", 0xE6},
    {"agrave", 0xE0},  {"amp", 0x26},     {"apos", 0x27},     {"aring", 0xE5},
    {"atilde", 0xE3},  {"auml", 0xE4},    {"bdquo", 0x201E},  {"brvbar", 0xA6},
    {"bull", 0x2022},  {"ccedil", 0xE7},  {"cedil", 0xB8},    {"cent", 0xA2},
    {"copy", 0xA9},    {"curren", 0xA4},  {"deg", 0xB0},      {"divide", 0xF7},
    {"eacute", 0xE9},  {"ecirc", 0xEA},   {"egrave", 0xE8},   {"eth", 0xF0},
    {"euml", 0xEB},    {"euro", 0x20AC},  {"frac12", 0xBD},   {"frac14", 0xBC},
    {"frac34", 0xBE},  {"gt", 0x3E},      {"hellip", 0x2026}, {"iacute", 0xED},
    {"icirc", 0xEE},   {"iexcl", 0xA1},   {"igrave", 0xEC},   {"iquest", 0xBF},
    {"iuml", 0xEF},    {"laquo", 0xAB},   {"ldquo", 0x201C},  {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x3C},      {"macr", 0xAF},     {"mdash", 0x2014},
    {"micro", 0xB5},   {"middot", 0xB7},  {"nbsp", 0xA0},     {"ndash", 0x2013},
    {"not", 0xAC},     {"ntilde", 0xF1},  {"oacute", 0xF3},   {"ocirc", 0xF4},
    {"oelig", 0x153},  {"ograve", 0xF2},  {"ordf", 0xAA},     {"ordm", 0xBA},
    {"oslash", 0xF8},  {"otilde", 0xF5},  {"ouml", 0xF6},     {"para", 0xB6},
    {"plusmn", 0xB1},  {"pound", 0xA3},   {"quot", 0x22},     {"raquo", 0xBB},
    {"rdquo", 0x201D}, {"reg", 0xAE},     {"rsaquo", 0x203A}, {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"sect", 0xA7},    {"shy", 0xAD},      {"sup1", 0xB9},
    {"sup2", 0xB2},    {"sup3", 0xB3},    {"szlig", 0xDF},    {"thorn", 0xFE},
    {"times", 0xD7},   {"trade", 0x2122}, {"uacute", 0xFA},   {"ucirc", 0xFB},
    {"ugrave", 0xF9},  {"uml", 0xA8},     {"uuml", 0xFC},     {"yacute", 0xFD},
    {"yen", 0xA5},     {"yuml", 0xFF},
}};

bool IsAsciiAlpha(char c) {
    // The cast matters: isalpha is undefined for negative values, which the bytes of UTF-8 letters
    // have where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tags after which the text goes on in a new line or block: the learner reads a break.
bool BreaksText(std::string_view name) {
    // Tag names ignore case in HTML, so <BR> must match "br".
    std::string lower;
    for (const char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const std::string_view tag : {"br", "div", "p", "li", "tr", "td", "th", "hr", "ul", "ol",
                                       "h1", "h2", "h3", "h4", "h5", "h6", "blockquote"}) {
        // The whole name is compared, so "pre" is not taken for "p".
        if (lower == tag)
            return true;
    }
    return false;
}

std::optional<char32_t> NamedReference(std::string_view name) {
    // lower_bound gives the first entry not less than the name, which may be a different one,
    // hence the comparison after it. Names are case-sensitive: "Eacute" and "eacute" are two
    // letters.
    const auto found =
        std::lower_bound(NamedReferences.begin(), NamedReferences.end(), name,
                         [](const auto& entry, std::string_view v) { return entry.first < v; });
    if (found == NamedReferences.end() || found->first != name)
        return std::nullopt;
    return found->second;
}

// The character of the reference starting at text[0] == '&', and its length.
std::optional<std::pair<char32_t, std::size_t>> Reference(std::string_view text) {
    // `end` is the index of the semicolon, so the reference is end + 1 bytes long: "&amp;" has end
    // 4, body "amp" and length 5. An end of 1 is the empty "&;".
    const auto end = text.find(';', 1);
    // The longest reference is "&#x10FFFF;" or "&thorn;"-like names; longer is no reference.
    if (end == std::string_view::npos || end > 10 || end < 2)
        return std::nullopt;
    const std::string_view body = text.substr(1, end - 1);
    if (body[0] != '#') {
        if (const auto c = NamedReference(body))
            return std::pair{*c, end + 1};
        return std::nullopt;
    }
    // The x marks hexadecimal and is not a digit: "&#x41;" leaves "41", which is 4 * 16 + 1 = 65,
    // the letter A.
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // "&#;" and "&#x;" have no digits and would otherwise pass through the loop with value 0.
    if (digits.empty())
        return std::nullopt;
    char32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // Hexadecimal letters in a decimal reference end up here too, so "&#4a;" stays as written.
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Checking after every digit also prevents overflow: a value within the limit, times 16
        // plus 15, still fits in 32 bits.
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    // Zero is refused, and surrogates are not characters and have no valid UTF-8 form.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return std::pair{value, end + 1};
}

}  // namespace

std::string HtmlToText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    // One flag stands for a run of any length, so "a <br> b" becomes "a b".
    bool blank = false;  // a blank is pending: written before the next character, if any
    bool searched = false;
    std::size_t nextClose = 0;  // none is left when npos
    const auto put = [&](std::string_view text) {
        // Nothing is written while the output is empty, which drops leading blanks. Trailing ones
        // vanish because no further character calls `put`.
        if (blank && !out.empty())
            out.push_back(' ');
        blank = false;
        out += text;
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        // The first '>' from here; found once for every '<' before it, so that a text of many
        // '<' is read in one pass.
        if (c == '<' && (!searched || (nextClose != std::string_view::npos && nextClose < i))) {
            nextClose = html.find('>', i);
            searched = true;
        }
        const auto close = c == '<' ? nextClose : std::string_view::npos;
        // A '<' counts as a tag only with a letter, '/' or '!' right after it and a '>' further
        // on. "a < b > c" therefore keeps both signs.
        if (close != std::string_view::npos && i + 1 < html.size() &&
            (IsAsciiAlpha(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!')) {
            std::string_view tag = html.substr(i + 1, close - i - 1);
            // Closing tags are looked up by the same name, so "one</p>two" also gets its space.
            if (tag.starts_with('/'))
                tag.remove_prefix(1);
            std::size_t nameEnd = 0;
            // The name ends at the first character that is not alphanumeric, so "br/" gives "br".
            // After "<!" the name is empty, and the tag is dropped without a blank.
            while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd])))
                ++nameEnd;
            if (BreaksText(tag.substr(0, nameEnd)))
                blank = true;
            i = close + 1;
            continue;
        }
        if (c == '&') {
            if (const auto reference = Reference(html.substr(i))) {
                // A non-breaking space in HTML is how editors keep a typed space.
                const char32_t r = reference->first;
                // The range test must come before the cast: U+0120 cut down to one byte would be
                // 0x20 and pass for a space.
                if (r == 0xA0 || (r < 0x80 && IsBlank(static_cast<char>(r)))) {
                    blank = true;
                } else {
                    // Decoded characters go straight to the output and are not scanned again, so
                    // "&lt;b&gt;" yields the text <b>, not a tag.
                    put(EncodeUtf8(reference->first));
                }
                i += reference->second;
                continue;
            }
        }
        if (IsBlank(c)) {
            blank = true;
        } else {
            // Bytes of a multi-byte character arrive one at a time. None of them is a blank, so no
            // space can fall between them.
            put(std::string_view(&html[i], 1));
        }
        ++i;
    }
    return out;
}

}  // namespace ardevo
