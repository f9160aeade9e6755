#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// Texts of second-format files are UTF-8, and their limits count characters (code points).

// The characters of a valid UTF-8 text; nothing when the bytes are not valid UTF-8.
std::optional<std::size_t> Utf8Characters(std::string_view text);
// Valid UTF-8 of at most `maxChars` characters.
bool IsUtf8Within(std::string_view text, std::size_t maxChars);
// The longest start of a valid UTF-8 text that holds at most `maxChars` characters.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);

// The two code pages of first-format files.
enum class CodePage { Oem, Ansi };

struct CodePageText {
    std::string bytes;               // in the code page
    std::size_t transliterated = 0;  // characters replaced as --transliterate replaces them
    std::size_t unknown = 0;         // characters with no replacement, written as '?'
};

// A UTF-8 text for a first-format file: every character the code page holds as it is, the
// others transliterated (œ -> oe, Ł -> L), and what has no transliteration as '?', counted so
// that the caller can say so; nothing is ever dropped. Invalid bytes count as unknown.
CodePageText Utf8ToCodePageTransliterated(std::string_view utf8, CodePage page);

// A first-format text that the program passes through code page 850 before it shows it (the
// quiz file's prompt and info texts): every character 850 lacks becomes '?', as the conversion
// of its Windows-1252 bytes always made it.
std::string Utf8ThroughOem(std::string_view utf8);

}  // namespace ardevo
