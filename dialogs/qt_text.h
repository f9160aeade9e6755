#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ardevo {

// The widget boundary: the program's Windows-1252 texts become QString here and nowhere
// else (not through Latin-1, which differs at 0x80–0x9F).
QString ToQString(std::string_view ansi);
// A character Windows-1252 lacks becomes '?'.
std::string FromQString(const QString& text);

}  // namespace ardevo
