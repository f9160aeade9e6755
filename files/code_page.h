#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// The two single-byte code pages of the program's files: OEM is code page 850 (the index,
// dictionary and ranking files), ANSI is Windows-1252 (the quiz file and everything shown or
// typed). Byte 0 maps to itself in every direction.

// A character that the other code page lacks becomes '?'.
char OemToAnsi(char c);
char AnsiToOem(char c);
std::string OemToAnsi(std::string_view text);
std::string AnsiToOem(std::string_view text);

// Whether the character survives the conversion (and so the conversion back) unchanged in
// meaning; the authoring tools refuse a text where it does not.
bool OemHasAnsi(char oem);
bool AnsiHasOem(char ansi);

// Windows-1252 and Unicode. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) have no Unicode character.
std::optional<char32_t> AnsiToUnicode(char c);
std::optional<char> UnicodeToAnsi(char32_t u);
// Code page 850 and Unicode, for the tools that read and write OEM texts as UTF-8.
char32_t OemToUnicode(char c);
std::optional<char> UnicodeToOem(char32_t u);

// An undefined byte becomes U+FFFD.
std::string AnsiToUtf8(std::string_view text);
std::string OemToUtf8(std::string_view text);

// UTF-8 to a code page. Fails on invalid UTF-8 or on a character the code page lacks;
// `failure` then says where.
struct CodePageFailure {
    std::size_t byteOffset = 0;  // into the UTF-8 text
    std::size_t column = 0;      // 1-based, in characters
    char32_t character = 0;      // 0 for invalid UTF-8
};
std::optional<std::string> Utf8ToAnsi(std::string_view utf8, CodePageFailure* failure = nullptr);
std::optional<std::string> Utf8ToOem(std::string_view utf8, CodePageFailure* failure = nullptr);

// Decodes UTF-8 into code points; nullopt on invalid input (overlong forms, surrogates,
// truncated sequences, values past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view utf8, CodePageFailure* failure = nullptr);
std::string EncodeUtf8(char32_t u);

}  // namespace ardevo
