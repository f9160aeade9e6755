#pragma once

#include <string>
#include <string_view>

#include "files/code_page.h"
#include "files/quiz_format.h"

namespace ardevo {

// A loaded quiz's texts in UTF-8, for the tools that show or write them: the first format's
// from the code page of the file that keeps them, the second's as they are.
class QuizTexts {
public:
    explicit QuizTexts(QuizFormat format) : unicode_(format == QuizFormat::Unicode) {}

    // A text kept in Windows-1252.
    std::string Ansi(std::string_view text) const {
        return unicode_ ? std::string(text) : AnsiToUtf8(text);
    }
    // A text kept in code page 850.
    std::string Oem(std::string_view text) const {
        return unicode_ ? std::string(text) : OemToUtf8(text);
    }
    // The same as the program shows it, after its conversion to Windows-1252.
    std::string OemAsShown(std::string_view text) const {
        return unicode_ ? std::string(text) : AnsiToUtf8(OemToAnsi(text));
    }
    // A text kept in Windows-1252 that the program passes through code page 850 on its way to
    // the screen.
    std::string AnsiThroughOem(std::string_view text) const {
        return unicode_ ? std::string(text) : AnsiToUtf8(OemToAnsi(AnsiToOem(text)));
    }

private:
    bool unicode_;
};

}  // namespace ardevo
