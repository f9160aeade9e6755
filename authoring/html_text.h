#pragma once

#include <string>
#include <string_view>

namespace ardevo {

// The text a learner sees of an HTML fragment, as word lists exported from flash-card programs
// hold it: tags dropped, a line or block break (<br>, <div>, <p>, <li>) a space, character
// references decoded (named ones of Latin-1 and the common typographic signs, and numeric
// ones), and each run of blanks one space. A '<' that opens no tag, and a reference that is
// not one, stay as written.
std::string HtmlToText(std::string_view html);

}  // namespace ardevo
