#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ardevo {

// The widget boundary: the program's UTF-8 texts become QString here and nowhere else.
QString ToQString(std::string_view utf8);
// Any text a widget holds, in UTF-8 (a lone surrogate, which no UTF-8 holds, as '?').
std::string FromQString(const QString& text);

}  // namespace ardevo
