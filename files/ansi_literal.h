#pragma once

#include <string>
#include <string_view>

#include "files/code_page.h"

namespace ardevo {

// The program's texts are Windows-1252; the literals in the code are written in UTF-8.
inline std::string Ansi(std::string_view utf8) {
    return Utf8ToAnsi(utf8).value_or(std::string(utf8));
}

}  // namespace ardevo
