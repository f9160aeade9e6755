#pragma once

#include <string_view>

namespace ardevo {

// The program's own texts of the help menu. They are kept scrambled (ScrambleText) and are
// OEM text once unscrambled.
enum class ProgramText {
    AboutPiece1,      // 16 characters
    AboutPiece2,      // 26
    AboutPiece3,      // 19
    AboutPiece4,      // 8
    ClosingText,      // 78: ends the about text and the quiz information
    InstrumentsText,  // 87
    ConditionsText,   // 1387
};

// The scrambled bytes, without their zero byte.
std::string_view ScrambledProgramText(ProgramText text);

}  // namespace ardevo
