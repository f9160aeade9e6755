/*
 * Replaces characters with plainer spellings and counts what was replaced. A text is decoded, each
 * character looked up, and either its replacement or its own UTF-8 form appended. The lookup tries
 * a fixed table first, then a map of unaccented Latin letters derived from the code page on first
 * use.
 */
#include "files/transliteration.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

#include "files/code_page.h"
#include "files/letter_forms.h"

namespace ardevo {

namespace {

// Sorted by character, for the binary search.
constexpr std::array<std::pair<char32_t, std::string_view>, 50> Table = {{
    {U'\t', " "},      {U'\u00A0', " "},   {U'\u00AD', "-"},   {U'\u0131', "i"},  {U'\u0141', "L"},
    {U'\u0142', "l"},  {U'\u0152', "OE"},  {U'\u0153', "oe"},  {U'\u0160', "S"},  {U'\u0161', "s"},
    {U'\u0178', "Y"},  {U'\u017D', "Z"},   {U'\u017E', "z"},   {U'\u02BC', "'"},  {U'\u02C6', "^"},
    {U'\u02DC', "~"},  {U'\u2002', " "},   {U'\u2003', " "},   {U'\u2007', " "},  {U'\u2009', " "},
    {U'\u200A', " "},  {U'\u2010', "-"},   {U'\u2011', "-"},   {U'\u2012', "-"},  {U'\u2013', "-"},
    {U'\u2014', "-"},  {U'\u2015', "-"},   {U'\u2018', "'"},   {U'\u2019', "'"},  {U'\u201A', ","},
    {U'\u201B', "'"},  {U'\u201C', "\""},  {U'\u201D', "\""},  {U'\u201E', "\""}, {U'\u201F', "\""},
    {U'\u2022', "*"},  {U'\u2026', "..."}, {U'\u202F', " "},   {U'\u2032', "'"},  {U'\u2033', "\""},
    {U'\u2039', "<"},  {U'\u203A', ">"},   {U'\u20AC', "EUR"}, {U'\u2122', "TM"}, {U'\u2212', "-"},
    {U'\u2260', "!="}, {U'\u2264', "<="},  {U'\u2265', ">="},  {U'\uFB01', "fi"}, {U'\uFB02', "fl"},
}};

// The Latin letters with marks that the index's code page lacks (ą, ć, ř, ș, ğ, ő, ệ, …): their
// letters without the marks, so that "Łucja Żółć" is kept as "Lucja Zolc", not with question
// marks. A letter the code page holds (é, ç, ñ) keeps its accent.
const std::map<char32_t, std::string>& LatinBases() {
    // Built once, on the first call, and kept for the rest of the program, so views into its
    // strings stay valid for callers of TransliterationOf.
    static const auto bases = [] {
        std::map<char32_t, std::string> out;
        const auto add = [&](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c) {
                if (UnicodeToOem(c))
                    continue;
                const std::u32string base = WithoutAccents(std::u32string(1, c));
                // An unchanged result means there was no mark to take off; an entry would replace
                // the letter with itself.
                if (base.empty() || base == std::u32string(1, c))
                    continue;
                std::string ascii;
                for (const char32_t b : base) {
                    if (b >= 0x80 || !((b >= U'A' && b <= U'Z') || (b >= U'a' && b <= U'z')))
                        break;
                    ascii += static_cast<char>(b);
                }
                // The loop stops at the first character that is not an ASCII letter, leaving
                // `ascii` shorter than `base`. A base of "æ" gives 0 against 1 and gets no entry,
                // rather than a truncated one.
                if (ascii.size() == base.size())
                    out.emplace(c, std::move(ascii));
            }
        };
        add(0x0100, 0x024F);
        add(0x1E00, 0x1EFF);
        return out;
    }();
    return bases;
}

}  // namespace

std::optional<std::string_view> TransliterationOf(char32_t c) {
    const auto found =
        std::lower_bound(Table.begin(), Table.end(), c,
                         [](const auto& entry, char32_t v) { return entry.first < v; });
    // The search yields the first entry not below `c`, which may be a different character: U+2016
    // lands on U+2018 and must fall through to the map.
    if (found != Table.end() && found->first == c)
        return found->second;
    const auto& bases = LatinBases();
    if (const auto base = bases.find(c); base != bases.end())
        return base->second;
    return std::nullopt;
}

std::string Transliterate(std::string_view utf8, TransliterationCounts& counts) {
    const auto decoded = DecodeUtf8(utf8);
    if (!decoded)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t c : *decoded) {
        if (const auto replacement = TransliterationOf(c)) {
            out += *replacement;
            // Keyed by the original character; counts already there are added to, so one map can
            // total several texts.
            ++counts[c];
        } else {
            out += EncodeUtf8(c);
        }
    }
    return out;
}

}  // namespace ardevo
