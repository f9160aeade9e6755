#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// An .xlsx file keeps a date as a number of days (the time as its fraction) and shows it by
// the cell's number format. These give it back as the sheet shows it.

// The format code of a built-in number format that shows a date or a time, else empty. The
// short date (14) is the program's own French dd/mm/yyyy: its file leaves it to the viewer's
// language.
std::string BuiltinDateFormat(int id);

// Whether a format code shows a date or a time (it has day, year, hour or second parts outside
// its quoted texts and bracketed colours).
bool IsDateFormat(std::string_view code);

// The serial shown by `code`: days and months as numbers, with the code's separators and texts.
// Month and day names, which depend on a language, give the ISO date (2026-01-01) instead.
// nullopt for a serial outside 0001-01-01 to 9999-12-31.
std::optional<std::string> DateText(double serial, std::string_view code, bool from1904);

}  // namespace ardevo
