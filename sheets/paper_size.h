#pragma once

#include <string_view>

namespace ardevo {

enum class Paper { A4, Letter };

// The paper of the locale that LC_ALL, else LC_PAPER, else LANG names, as the C library looks
// them up: Letter in the territories whose printers hold it, A4 everywhere else (and for C).
Paper PaperForLocale(std::string_view localeName);
Paper PaperFromEnvironment();

}  // namespace ardevo
