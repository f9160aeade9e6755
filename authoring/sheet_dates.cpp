/*
 * Turns a spreadsheet serial into the text its number format would show. Tokens cuts a format code
 * into date parts and literal texts; IsDateFormat uses it to tell whether a code shows a date or
 * time, and DateText to write the parts out. DateText first splits the serial into whole days and
 * seconds, lets CivilFromDays find the calendar date, then walks the tokens in order.
 * BuiltinDateFormat supplies codes for numbered formats, and its empty answer for other ids counts
 * as no date.
 */
#include "authoring/sheet_dates.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ardevo {

namespace {

struct Civil {
    int year, month, day;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
Civil CivilFromDays(std::int64_t z) {
    // Moves day 0 to 0000-03-01, so that a leap day falls at the end of a counted year. Day 0
    // (1970-01-01) becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 from 1
    // March, which comes back as 1 January 1970.
    z += 719468;
    // An era is 400 years, or 146097 days. Integer division rounds toward zero, so negative values
    // are shifted first to round down and keep doe from 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February end a year counted from March, so they belong to the next calendar
    // year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Zeros go in front up to the width, and longer numbers stay whole: 5 at width 2 gives 05, 12 at
// width 1 gives 12.
std::string Padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// The code cut into runs of one letter (yy, m, dd, h ...) and literal texts.
struct Token {
    char letter;  // y m d h s, 'a' for AM/PM, 0 for a literal
    std::size_t count;
    std::string text;
};

std::vector<Token> Tokens(std::string_view code) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            const auto end = code.find('"', i + 1);
            // A quote that is never closed takes the rest of the code as its text.
            const auto stop = end == std::string_view::npos ? code.size() : end;
            tokens.push_back({0, 0, std::string(code.substr(i + 1, stop - i - 1))});
            i = stop + 1;
        } else if (c == '\\' && i + 1 < code.size()) {
            tokens.push_back({0, 0, std::string(1, code[i + 1])});
            i += 2;
        } else if (c == '[') {
            // Bracketed parts are dropped whole, so letters inside them never become date parts.
            const auto end = code.find(']', i);
            i = end == std::string_view::npos ? code.size() : end + 1;
        } else if (c == '_' || c == '*') {
            i += 2;  // a blank the width of the next character, or a fill
        } else if (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm") {
            tokens.push_back({'a', 1, ""});
            i += 5;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
            // The run ignores case, so "Mm" is one token of two; its length later chooses the
            // padding or the ISO date.
            std::size_t n = 0;
            while (i + n < code.size() &&
                   std::tolower(static_cast<unsigned char>(code[i + n])) == lower)
                ++n;
            tokens.push_back({lower, n, ""});
            i += n;
        } else if (c == ';') {
            break;  // the sections for negative numbers and texts do not show a date
        } else {
            tokens.push_back({0, 0, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

}  // namespace

std::string BuiltinDateFormat(int id) {
    switch (id) {
        case 14:
            return "dd/mm/yyyy";
        case 15:
            return "d-mmm-yy";
        case 16:
            return "d-mmm";
        case 17:
            return "mmm-yy";
        case 18:
            return "h:mm AM/PM";
        case 19:
            return "h:mm:ss AM/PM";
        case 20:
            return "hh:mm";
        case 21:
            return "hh:mm:ss";
        case 22:
            return "dd/mm/yyyy hh:mm";
        case 45:
            return "mm:ss";
        case 46:
            return "[h]:mm:ss";
        case 47:
            return "mm:ss";
        default:
            return {};
    }
}

// Parts with m alone do not make a date format, nor does AM/PM alone.
bool IsDateFormat(std::string_view code) {
    for (const auto& token : Tokens(code)) {
        if (token.letter == 'y' || token.letter == 'd' || token.letter == 'h' ||
            token.letter == 's')
            return true;
    }
    return false;
}

std::optional<std::string> DateText(double serial, std::string_view code, bool from1904) {
    // From 0001-01-01 (LibreOffice writes the days before 1900 as negative serials) to
    // 9999-12-31.
    if (!std::isfinite(serial) || serial < -693593 || serial >= 2958466)
        return std::nullopt;
    // Rounding down keeps the fraction from 0 to 1 for negative serials too: -1.25 is day -2 at
    // 18:00.
    auto days = static_cast<std::int64_t>(std::floor(serial));
    auto seconds = static_cast<std::int64_t>(std::llround((serial - std::floor(serial)) * 86400));
    // Rounding to whole seconds can reach midnight: a fraction of 0.999999 gives 86400 seconds,
    // which must become the next day at 0:00. This comes before the date is found, since it may
    // change the day.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    Civil date{};
    if (from1904) {
        date = CivilFromDays(days - 24107);  // 1904-01-01 is day 0
    } else if (days == 60) {
        date = {1900, 2, 29};  // the day the 1900 system counts and the calendar does not
    } else {
        // Day 1 is 1900-01-01; past the false leap day the count is one ahead, and so are the
        // days before 1900, which count back from 1899-12-30.
        date = CivilFromDays(days - (days >= 1 && days < 60 ? 25568 : 25569));
    }
    const int hour = static_cast<int>(seconds / 3600);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int second = static_cast<int>(seconds % 60);

    const auto tokens = Tokens(code);
    // Looked up before writing, because the AM/PM mark usually stands after the hour it changes.
    bool twelveHours = false;
    for (const auto& token : tokens)
        twelveHours = twelveHours || token.letter == 'a';
    std::string out;
    char last = 0;  // the last date or time part written, for m after h or before s
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        char next = 0;
        for (std::size_t j = i + 1; j < tokens.size() && !next; ++j)
            next = tokens[j].letter;
        switch (token.letter) {
            case 'y':
                out += token.count <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4);
                break;
            case 'm':
                // In "dd/mm/yyyy hh:mm" the first mm follows d and comes before y, so it is the
                // month; the second follows h, so it is the minute. In "mm:ss" the next part
                // decides.
                if (last == 'h' || next == 's') {
                    out += Padded(minute, token.count >= 2 ? 2 : 1);
                } else if (token.count > 2) {
                    // A month name replaces the whole result with the ISO date, dropping what was
                    // already written and any time.
                    return Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" +
                           Padded(date.day, 2);
                } else {
                    out += Padded(date.month, token.count);
                }
                break;
            case 'd':
                if (token.count > 2) {
                    return Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" +
                           Padded(date.day, 2);
                }
                out += Padded(date.day, token.count);
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int shown = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += Padded(shown, token.count >= 2 ? 2 : 1);
                break;
            }
            case 's':
                out += Padded(second, token.count >= 2 ? 2 : 1);
                break;
            case 'a':
                out += hour < 12 ? "AM" : "PM";
                break;
            default:
                out += token.text;
        }
        // Literals leave `last` alone, so the colon in "hh:mm" does not part the minutes from
        // their hour.
        if (token.letter)
            last = token.letter;
    }
    return out;
}

}  // namespace ardevo
