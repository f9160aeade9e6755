/*
 * Turns the text of a replay script into a list of checked steps, or into one error with its line
 * number. ParseReplayScript goes through the text line by line, picks a branch by the first word
 * and hands the rest to a parser for that kind of step. Those parsers report a misfit as an empty
 * optional, and the first misfit ends the whole parse, so a caller gets either a complete script
 * or none. Steps keep their own copies of the strings, so the script text need not outlive the
 * result.
 */
#include "replay/replay_script.h"

#include <algorithm>

#include "files/code_page.h"
#include "replay/script_words.h"

namespace ardevo {

namespace {

// An empty line counts as blank too, since the search finds nothing in it.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Names match in exact case. Shift and Ctrl are not in the table, so they can be held but not
// pressed as the key itself, while F10, F11 and F12 can be either.
bool IsNamedKey(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "Enter", "Esc", "Tab", "Space", "Backspace", "CapsLock", "F1",  "F2",  "F3",
        "F4",    "F5",  "F6",  "F7",    "F8",        "F9",       "F10", "F11", "F12"};
    for (const auto n : kNames) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Wants ten characters with dashes at offsets 4 and 7, so "2024-2-9" is refused for its missing
// zeros. The length is tested first, which keeps the two index reads inside the text.
std::optional<CalendarDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = ParseNumber(text.substr(0, 4));
    const auto month = ParseNumber(text.substr(5, 2));
    const auto day = ParseNumber(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) {
        return std::nullopt;
    }
    // Today is a day that exists: no 30 February.
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // The month is known to be 1 to 12 here, so the index stays inside the table. For 2024-02-29
    // the limit is 28 + 1 = 29 and the date passes; for 2023-02-29 it is 28 and the date is
    // refused.
    if (*day > kDaysInMonth[*month - 1] + (*month == 2 && leap ? 1 : 0)) {
        return std::nullopt;
    }
    // The fields go in as day, month, year, the reverse of the order in the script.
    return CalendarDate{*day, *month, *year};
}

// Splits at the first dot and wants a number from 0 to 255 on each side: "6.1" gives 6 and 1,
// while "6" has no dot and "6.256" is out of range, so both are refused.
std::optional<SystemVersion> ParseVersion(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto major = ParseNumber(text.substr(0, dot));
    const auto minor = ParseNumber(text.substr(dot + 1));
    if (!major || !minor || *major < 0 || *major > 255 || *minor < 0 || *minor > 255) {
        return std::nullopt;
    }
    return SystemVersion{*major, *minor};
}

}  // namespace

// A new step kind that answers a request has to be listed here, because the default counts it as
// acting on the window.
bool AnswersModalRequest(StepKind kind) {
    switch (kind) {
        case StepKind::Input:
        case StepKind::InputCancel:
        case StepKind::File:
        case StepKind::FileCancel:
        case StepKind::DialogOk:
        case StepKind::DialogCancel:
        case StepKind::Font:
        case StepKind::FontCancel:
            return true;
        default:
            return false;
    }
}

// Separates the pressed key from the held ones first, then reads the held names from left to
// right, and checks the key last because that check needs the complete held list. "Shift+F12+a"
// gives the key "a" and the held order Shift, F12.
std::optional<KeyChord> ParseKeyChord(std::string_view chord, std::string& reason) {
    KeyChord result;
    if (chord.empty()) {
        reason = "a key step needs a key";
        return std::nullopt;
    }
    // The '+' that joins the keys can also be the key itself: "+" or "Shift++".
    std::string_view key;
    std::string_view held;
    // A final '+' is the key only when it stands alone or follows another '+'. In "Shift++" the
    // last two characters are cut off, which leaves 7 - 2 = 5 characters, "Shift", as the held
    // part. "Shift+" goes to the other branch, gets an empty key and is refused below.
    if (chord.back() == '+' && (chord.size() == 1 || chord[chord.size() - 2] == '+')) {
        key = chord.substr(chord.size() - 1);
        held = chord.substr(0, chord.size() >= 2 ? chord.size() - 2 : 0);
    } else {
        const auto last = chord.rfind('+');
        key = last == std::string_view::npos ? chord : chord.substr(last + 1);
        held = last == std::string_view::npos ? std::string_view() : chord.substr(0, last);
    }
    while (!held.empty()) {
        const auto plus = held.find('+');
        // Without a further '+' the position is npos, and substr then takes all that is left,
        // which is the last held name.
        const auto name = held.substr(0, plus);
        bool* flag = name == "Shift"  ? &result.shift
                     : name == "Ctrl" ? &result.ctrl
                     : name == "F10"  ? &result.f10
                     : name == "F11"  ? &result.f11
                     : name == "F12"  ? &result.f12
                                      : nullptr;
        if (!flag) {
            reason =
                "\"" + std::string(name) + "\" cannot be held (Shift, Ctrl, F10, F11 and F12 can)";
            return std::nullopt;
        }
        // The flag doubles as the record of names already seen, so each name gets into heldOrder
        // at most once.
        if (*flag) {
            reason = "\"" + std::string(name) + "\" is held twice";
            return std::nullopt;
        }
        *flag = true;
        // The flags alone would lose the order in which the keys go down, so the names are kept as
        // well.
        result.heldOrder.emplace_back(name);
        held = plus == std::string_view::npos ? std::string_view() : held.substr(plus + 1);
    }
    if (IsNamedKey(key)) {
        // Only named keys need this test: F10, F11 and F12 are the names found in both sets, so
        // "F10+F10" is refused here, while no single character can equal a held name.
        for (const auto& h : result.heldOrder) {
            if (h == key) {
                reason = "\"" + std::string(key) + "\" is both held and pressed";
                return std::nullopt;
            }
        }
    } else {
        // Counts code points and not bytes, so an accented letter of two bytes in UTF-8 passes as
        // one character. An empty key decodes to none and is refused.
        const auto decoded = DecodeUtf8(key);
        if (!decoded || decoded->size() != 1) {
            reason = "\"" + std::string(key) + "\" is neither a key name nor one character";
            return std::nullopt;
        }
    }
    result.key = std::string(key);
    return result;
}

// On failure `error` holds the line and the reason; on success it is left untouched, so the
// returned optional is what tells the two apart.
std::optional<ReplayScript> ParseReplayScript(std::string_view text, ScriptError& error) {
    ReplayScript script;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // A line feed at the very end of the text starts no further line: "dump\n" counts as one
        // line.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Blank and comment lines are counted too, so that the numbers in messages match those in
        // an editor.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto first = line.find_first_not_of(" \t");
        // IsBlank has to be tested first: on a blank line `first` is npos and must not be used as
        // an index.
        if (IsBlank(line) || line[first] == '#') {
            continue;
        }
        // The word ends at the first space and starts at the first character, so an indented step
        // has an empty word and is refused as unknown.
        const auto space = line.find(' ');
        const auto word = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // Steps with separate arguments read `args`; those with free text read `rest`, where
        // further blanks count. "type  a" therefore types a blank and then "a".
        const auto args = SplitWords(rest);
        // Returns nullopt so that a branch can record the error and leave the parse in one
        // statement.
        auto fail = [&](std::string reason) {
            error = ScriptError{lineNumber, std::move(reason)};
            return std::nullopt;
        };
        ReplayStep step;
        step.line = lineNumber;
        step.source = std::string(line);
        // Sets the kind even when the arguments do not fit; that does no harm, because the caller
        // then fails and the step is dropped.
        auto noArguments = [&](StepKind kind) {
            step.kind = kind;
            return args.empty();
        };
        auto oneChoice = [&](std::string_view a, StepKind ka, std::string_view b, StepKind kb) {
            if (args.size() != 1 || (args[0] != a && args[0] != b)) {
                return false;
            }
            step.kind = args[0] == a ? ka : kb;
            return true;
        };
        if (word == "input") {
            step.kind = StepKind::Input;
            // Empty text is allowed here, unlike for file and type: it answers the request with an
            // empty string, which differs from input-cancel.
            step.text = std::string(rest);
        } else if (word == "file") {
            step.kind = StepKind::File;
            step.text = std::string(rest);
            if (step.text.empty()) {
                return fail("a file step needs a path");
            }
        } else if (word == "type") {
            step.kind = StepKind::Type;
            step.text = std::string(rest);
            if (step.text.empty() || !DecodeUtf8(step.text)) {
                return fail("a type step needs a text in UTF-8");
            }
        } else if (word == "input-cancel" || word == "file-cancel" || word == "font-cancel" ||
                   word == "dump" || word == "mistake") {
            const auto kind = word == "input-cancel"  ? StepKind::InputCancel
                              : word == "file-cancel" ? StepKind::FileCancel
                              : word == "font-cancel" ? StepKind::FontCancel
                              : word == "mistake"     ? StepKind::Mistake
                                                      : StepKind::Dump;
            if (!noArguments(kind)) {
                return fail(std::string(word) + " takes nothing after it");
            }
        } else if (word == "dialog") {
            if (!oneChoice("ok", StepKind::DialogOk, "cancel", StepKind::DialogCancel)) {
                return fail("dialog takes ok or cancel");
            }
        } else if (word == "answer") {
            if (!oneChoice("right", StepKind::AnswerRight, "wrong", StepKind::AnswerWrong)) {
                return fail("answer takes right or wrong");
            }
        } else if (word == "command") {
            const auto id = args.size() == 1 ? ParseNumber(args[0]) : std::nullopt;
            if (!id) {
                return fail("command takes one menu id");
            }
            step.kind = StepKind::Command;
            step.command = *id;
        } else if (word == "key") {
            // The chord is a single word, so the space bar has to be written as Space. Two
            // arguments are refused, since "repeat" needs its count.
            if (args.empty() || (args.size() != 1 && args.size() != 3) ||
                (args.size() == 3 && args[1] != "repeat")) {
                return fail("key takes a chord, then optionally repeat N");
            }
            std::string reason;
            auto chord = ParseKeyChord(args[0], reason);
            if (!chord) {
                return fail(reason);
            }
            if (args.size() == 3) {
                const auto n = ParseNumber(args[2]);
                if (!n || *n < 0 || *n > 1000) {
                    return fail("repeat takes a count from 0 to 1000");
                }
                // Without the repeat part the count stays 0, so "key a" and "key a repeat 0" mean
                // the same.
                chord->repeat = *n;
            }
            step.kind = StepKind::Key;
            step.chord = std::move(*chord);
        } else if (word == "slider") {
            std::string reason;
            const auto slider = ParseSliderStep(rest, reason);
            if (!slider) {
                return fail(reason);
            }
            step.kind = StepKind::Slider;
            step.slider = *slider;
        } else if (word == "font") {
            std::string reason;
            auto font = ParseFontStep(rest, reason);
            if (!font) {
                return fail(reason);
            }
            step.kind = StepKind::Font;
            step.font = std::move(*font);
        } else if (word == "date") {
            const auto date = args.size() == 1 ? ParseDate(args[0]) : std::nullopt;
            if (!date) {
                return fail("date takes YYYY-MM-DD");
            }
            step.kind = StepKind::Date;
            step.date = *date;
        } else if (word == "version") {
            const auto version = args.size() == 1 ? ParseVersion(args[0]) : std::nullopt;
            if (!version) {
                return fail("version takes MAJOR.MINOR");
            }
            // The program reads the system version once, at start.
            const bool atTop =
                std::all_of(script.steps.begin(), script.steps.end(), [](const ReplayStep& s) {
                    return s.kind == StepKind::Date || s.kind == StepKind::Version;
                });
            // Date steps and other version steps may come before this one; a step of another kind
            // may not.
            if (!atTop) {
                return fail(
                    "version goes at the top of the script, before the other steps: "
                    "the program reads it at start");
            }
            step.kind = StepKind::Version;
            step.version = *version;
        } else {
            return fail("unknown step \"" + std::string(word) + "\"");
        }
        script.steps.push_back(std::move(step));
    }
    // Counts all lines read, so it can be larger than the number of steps.
    script.lineCount = lineNumber;
    return script;
}

}  // namespace ardevo
