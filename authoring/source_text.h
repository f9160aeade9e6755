#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// Where a text of a quiz source ends up decides which characters it may hold: the code page
// it is kept in, and any code page it passes through before the learner sees it.
enum class TextCodePage {
    Oem,             // kept in code page 850 and shown after conversion to Windows-1252
    Ansi,            // kept and shown in Windows-1252
    AnsiThroughOem,  // kept in Windows-1252, converted to code page 850 and back on its way
    Utf8,            // kept in UTF-8, as every text of the second format
};

struct TextProblem {
    std::size_t column = 0;  // 1-based, in characters of the text
    std::string message;
};

// The text's bytes in the code page it is kept in. Fails on invalid UTF-8, on a control
// character and on a character that a code page on the text's way lacks; `problem` then says
// where and why, with a replacement when one is obvious (œ -> oe).
std::optional<std::string> EncodeSourceText(std::string_view utf8, TextCodePage page,
                                            TextProblem& problem);

// The first character of a valid UTF-8 text that a code page on the text's way lacks; nothing
// when every character fits, or when the text is refused for another reason (invalid UTF-8,
// a control character), which the builder reports.
std::optional<char32_t> CharacterOutside(std::string_view utf8, TextCodePage page);

// Characters (code points) of a UTF-8 text; invalid bytes count one each.
std::size_t CharacterCount(std::string_view utf8);

// 'œ' (U+0153), for messages.
std::string DescribeCharacter(char32_t c);

}  // namespace ardevo
