/*
 * Converts text between code page 850, Windows-1252 and Unicode with tables built at compile time.
 * The two high halves are the only hand-written data: the sorted reverse tables come from them,
 * and the byte-to-byte crossings from both. Conversions between the code pages look up one byte at
 * a time and put '?' for what is lacking. Conversions from UTF-8 decode one character at a time
 * and give up at the first that has no byte, reporting where it stood.
 */
#include "files/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "files/utf8_decoder.h"

namespace ardevo {

namespace {

// Bytes 0x00-0x7F are ASCII in both code pages. Control bytes stay themselves: the
// program's texts never show CP850's graphic glyphs for them, and a tab or line break
// must survive every conversion.
using HighHalf = std::array<char16_t, 128>;

// Code page 850, bytes 0x80-0xFF. Every byte is defined.
constexpr HighHalf kOemHigh = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00F8', u'\u00A3', u'\u00D8', u'\u00D7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u00AE', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u00C1', u'\u00C2', u'\u00C0',
    u'\u00A9', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u00A2', u'\u00A5', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u00E3', u'\u00C3',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u00A4',
    // 0xD0
    u'\u00F0', u'\u00D0', u'\u00CA', u'\u00CB', u'\u00C8', u'\u0131', u'\u00CD', u'\u00CE',
    u'\u00CF', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u00A6', u'\u00CC', u'\u2580',
    // 0xE0
    u'\u00D3', u'\u00DF', u'\u00D4', u'\u00D2', u'\u00F5', u'\u00D5', u'\u00B5', u'\u00FE',
    u'\u00DE', u'\u00DA', u'\u00DB', u'\u00D9', u'\u00FD', u'\u00DD', u'\u00AF', u'\u00B4',
    // 0xF0
    u'\u00AD', u'\u00B1', u'\u2017', u'\u00BE', u'\u00B6', u'\u00A7', u'\u00F7', u'\u00B8',
    u'\u00B0', u'\u00A8', u'\u00B7', u'\u00B9', u'\u00B3', u'\u00B2', u'\u25A0', u'\u00A0'};

// Windows-1252, bytes 0x80-0xFF; U+0000 marks the five undefined bytes. From 0xA0 on it is
// Latin-1, but 0x80-0x9F are not the C1 controls that Latin-1 puts there.
constexpr HighHalf kAnsiHigh = {
    // 0x80
    u'\u20AC', u'\u0000', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u0000', u'\u017D', u'\u0000',
    // 0x90
    u'\u0000', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u0000', u'\u017E', u'\u0178',
    // 0xA0
    u'\u00A0', u'\u00A1', u'\u00A2', u'\u00A3', u'\u00A4', u'\u00A5', u'\u00A6', u'\u00A7',
    u'\u00A8', u'\u00A9', u'\u00AA', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u00AF',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u00B2', u'\u00B3', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u00B8', u'\u00B9', u'\u00BA', u'\u00BB', u'\u00BC', u'\u00BD', u'\u00BE', u'\u00BF',
    // 0xC0
    u'\u00C0', u'\u00C1', u'\u00C2', u'\u00C3', u'\u00C4', u'\u00C5', u'\u00C6', u'\u00C7',
    u'\u00C8', u'\u00C9', u'\u00CA', u'\u00CB', u'\u00CC', u'\u00CD', u'\u00CE', u'\u00CF',
    // 0xD0
    u'\u00D0', u'\u00D1', u'\u00D2', u'\u00D3', u'\u00D4', u'\u00D5', u'\u00D6', u'\u00D7',
    u'\u00D8', u'\u00D9', u'\u00DA', u'\u00DB', u'\u00DC', u'\u00DD', u'\u00DE', u'\u00DF',
    // 0xE0
    u'\u00E0', u'\u00E1', u'\u00E2', u'\u00E3', u'\u00E4', u'\u00E5', u'\u00E6', u'\u00E7',
    u'\u00E8', u'\u00E9', u'\u00EA', u'\u00EB', u'\u00EC', u'\u00ED', u'\u00EE', u'\u00EF',
    // 0xF0
    u'\u00F0', u'\u00F1', u'\u00F2', u'\u00F3', u'\u00F4', u'\u00F5', u'\u00F6', u'\u00F7',
    u'\u00F8', u'\u00F9', u'\u00FA', u'\u00FB', u'\u00FC', u'\u00FD', u'\u00FE', u'\u00FF'};

// A plain char may be signed, and a byte from 0x80 on would then become a negative number and a
// wrong table index.
constexpr std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

// The reverse of a high half: its code points in order, each with the byte that holds it.
struct Reverse {
    // Sixteen bits are enough, since every character of both pages lies below U+10000.
    char16_t unicode;
    std::uint8_t byte;
};
using ReverseTable = std::array<Reverse, 128>;

// Sorted by code point so that Lookup can search by halves. Byte 0x82 of code page 850, at index
// 2, becomes the entry {U+00E9, 0x82}. The undefined bytes of Windows-1252 all carry U+0000 and
// gather at the front.
constexpr ReverseTable MakeReverse(const HighHalf& high) {
    ReverseTable table{};
    for (std::size_t i = 0; i < high.size(); ++i) {
        table[i] = {high[i], static_cast<std::uint8_t>(0x80 + i)};
    }
    std::sort(table.begin(), table.end(),
              [](const Reverse& a, const Reverse& b) { return a.unicode < b.unicode; });
    return table;
}

constexpr ReverseTable kOemReverse = MakeReverse(kOemHigh);
constexpr ReverseTable kAnsiReverse = MakeReverse(kAnsiHigh);

// The byte that holds a character in the table's code page, or nothing. ASCII never reaches the
// table. U+20AC gives 0x80 with the Windows-1252 table and nothing with the code page 850 one.
constexpr std::optional<std::uint8_t> Lookup(const ReverseTable& table, char32_t u) {
    if (u < 0x80)
        return static_cast<std::uint8_t>(u);
    // U+0000 in a table marks an undefined byte; the real one was answered above.
    const auto it = std::lower_bound(
        table.begin(), table.end(), u,
        [](const Reverse& entry, char32_t value) { return entry.unicode < value; });
    // The search stops at the first entry not below `u`, which may be another character: for
    // U+20AC in code page 850 it is U+2500. Without the comparison that neighbour's byte would be
    // returned.
    if (it == table.end() || it->unicode != u)
        return std::nullopt;
    return it->byte;
}

// Lies outside Unicode, so it equals no table entry. Zero could not play this part, because byte 0
// is the real character U+0000.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The table starts at byte 0x80, hence the subtraction: 0x9F reads entry 31, U+0192.
constexpr char32_t OemCode(std::uint8_t b) {
    return b < 0x80 ? b : kOemHigh[b - 0x80];
}

constexpr char32_t AnsiCode(std::uint8_t b) {
    if (b < 0x80)
        return b;
    const char16_t u = kAnsiHigh[b - 0x80];
    // Here zero can only be the table's mark for an undefined byte, since byte 0 has already
    // returned.
    return u == 0 ? kNoCharacter : u;
}

using ByteTable = std::array<std::uint8_t, 256>;
constexpr std::uint8_t kMissing = '?';

// A byte table from one code page to the other, and whether each byte has a counterpart.
struct Crossing {
    // Holds '?' wherever `has` is false. A real '?' also maps to '?', so only `has` tells a lost
    // character from a kept one.
    ByteTable to{};
    std::array<bool, 256> has{};
};

// Goes through Unicode: `toCode` gives the character of a source byte and `target` finds its byte
// in the other page. From code page 850 to Windows-1252, 0x82 is U+00E9 and becomes 0xE9.
template <typename ToCode>
constexpr Crossing MakeCrossing(ToCode toCode, const ReverseTable& target) {
    Crossing crossing;
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t u = toCode(static_cast<std::uint8_t>(b));
        const auto other = u == kNoCharacter ? std::nullopt : Lookup(target, u);
        crossing.to[b] = other.value_or(kMissing);
        crossing.has[b] = other.has_value();
    }
    return crossing;
}

constexpr Crossing kOemToAnsi = MakeCrossing(OemCode, kAnsiReverse);
constexpr Crossing kAnsiToOem = MakeCrossing(AnsiCode, kOemReverse);

constexpr std::size_t CountShared(const Crossing& crossing) {
    std::size_t n = 0;
    for (bool has : crossing.has)
        n += has ? 1 : 0;
    return n;
}

// The two sets share ASCII, the 96 characters of Latin-1's upper half and the florin sign;
// a slip in either table shows up here before it shows up in a file.
static_assert(CountShared(kOemToAnsi) == 128 + 96 + 1);
// The count has to be the same in both directions, 225, because a shared character takes exactly
// one byte in each page.
static_assert(CountShared(kAnsiToOem) == 128 + 96 + 1);

// One byte in, one byte out: the length never changes, and zero bytes inside the text are carried
// along.
std::string Translate(std::string_view text, const ByteTable& table) {
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [&table](char c) { return static_cast<char>(table[Byte(c)]); });
    return out;
}

// The lead byte tells the length and each further byte carries six bits. U+00E9 becomes C3 A9, and
// U+20AC becomes E2 82 AC. Nothing is validated here: callers pass table characters, the
// replacement character or a value checked beforehand.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// All or nothing: one character without a byte discards the text converted so far. `pos` counts
// bytes and `column` characters, so "é€" to code page 850 fails at byte offset 2, column 2, with
// U+20AC.
template <typename ToByte>
std::optional<std::string> FromUtf8(std::string_view utf8, CodePageFailure* failure,
                                    ToByte toByte) {
    std::string out;
    // Each character takes at least one byte of UTF-8 and gives exactly one, so the output never
    // outgrows this.
    out.reserve(utf8.size());
    std::size_t column = 1;
    for (std::size_t pos = 0; pos < utf8.size(); ++column) {
        const Utf8Character d = DecodeUtf8At(utf8, pos);
        // Length 0 means invalid UTF-8. It must end the loop, because `pos` would not advance.
        const auto byte = d.length == 0 ? std::nullopt : toByte(d.character);
        if (!byte) {
            if (failure)
                *failure = {pos, column, d.length == 0 ? char32_t{0} : d.character};
            return std::nullopt;
        }
        out += *byte;
        pos += d.length;
    }
    return out;
}

}  // namespace

char OemToAnsi(char c) {
    return static_cast<char>(kOemToAnsi.to[Byte(c)]);
}
char AnsiToOem(char c) {
    return static_cast<char>(kAnsiToOem.to[Byte(c)]);
}
std::string OemToAnsi(std::string_view text) {
    return Translate(text, kOemToAnsi.to);
}
std::string AnsiToOem(std::string_view text) {
    return Translate(text, kAnsiToOem.to);
}

bool OemHasAnsi(char oem) {
    return kOemToAnsi.has[Byte(oem)];
}
bool AnsiHasOem(char ansi) {
    return kAnsiToOem.has[Byte(ansi)];
}

// Byte 0 yields U+0000 as a true result, so callers must test the optional and not the number in
// it.
std::optional<char32_t> AnsiToUnicode(char c) {
    const char32_t u = AnsiCode(Byte(c));
    if (u == kNoCharacter)
        return std::nullopt;
    return u;
}

std::optional<char> UnicodeToAnsi(char32_t u) {
    const auto b = Lookup(kAnsiReverse, u);
    if (!b)
        return std::nullopt;
    return static_cast<char>(*b);
}

// Needs no optional, unlike its Windows-1252 counterpart, because code page 850 defines every
// byte.
char32_t OemToUnicode(char c) {
    return OemCode(Byte(c));
}

std::optional<char> UnicodeToOem(char32_t u) {
    const auto b = Lookup(kOemReverse, u);
    if (!b)
        return std::nullopt;
    return static_cast<char>(*b);
}

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    // Only a lower bound: a byte from 0x80 on grows to two or three bytes.
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, AnsiToUnicode(c).value_or(kReplacement));
    return out;
}

std::string OemToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, OemToUnicode(c));
    return out;
}

// The character-to-byte function passed along is all that sets this apart from Utf8ToOem.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8, CodePageFailure* failure) {
    return FromUtf8(utf8, failure, UnicodeToAnsi);
}

std::optional<std::string> Utf8ToOem(std::string_view utf8, CodePageFailure* failure) {
    return FromUtf8(utf8, failure, UnicodeToOem);
}

// Walks the text as FromUtf8 does but needs no byte for a character, so invalid UTF-8 is its only
// failure and the reported character is always 0.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8, CodePageFailure* failure) {
    std::u32string out;
    std::size_t column = 1;
    for (std::size_t pos = 0; pos < utf8.size(); ++column) {
        const Utf8Character d = DecodeUtf8At(utf8, pos);
        if (d.length == 0) {
            if (failure)
                *failure = {pos, column, 0};
            return std::nullopt;
        }
        out += d.character;
        pos += d.length;
    }
    return out;
}

std::string EncodeUtf8(char32_t u) {
    // A value that is no character (a surrogate, past U+10FFFF) would make invalid UTF-8.
    std::string out;
    // U+D800, for example, comes out as EF BF BD, the bytes of U+FFFD.
    AppendUtf8(out, IsScalarValue(u) ? u : kReplacement);
    return out;
}

}  // namespace ardevo
