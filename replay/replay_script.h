#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform_services.h"
#include "replay/replay_settings_steps.h"

namespace ardevo {

// One key pressed and released while other keys are held, as a `key` step names it.
struct KeyChord {
    // The key itself: one character as typed (UTF-8, one code point), or a key name
    // ("Enter", "Esc", "Tab", "Space", "Backspace", "F1" … "F12", "CapsLock").
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool f10 = false;
    bool f11 = false;
    bool f12 = false;
    // Held keys in the order the chord names them: they go down in this order and come up
    // in the reverse one.
    std::vector<std::string> heldOrder;
    int repeat = 0;  // auto-repeated presses after the first
};

enum class StepKind {
    Input,
    InputCancel,
    File,
    FileCancel,
    DialogOk,
    DialogCancel,
    Type,
    Key,
    AnswerRight,
    AnswerWrong,
    Command,
    Dump,
    Mistake,
    Date,
    Version,
    Slider,
    Font,
    FontCancel,
};

struct ReplayStep {
    int line = 0;
    StepKind kind = StepKind::Dump;
    std::string source;  // the line as written, for messages
    std::string text;    // Input, File, Type: UTF-8, verbatim
    KeyChord chord;      // Key
    int command = 0;     // Command
    CalendarDate date;   // Date
    SystemVersion version;
    SliderStep slider;  // Slider
    FontStep font;      // Font
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct ReplayScript {
    std::vector<ReplayStep> steps;
    int lineCount = 0;
};

// Each line is one step: a word, then, for the steps that take a text, everything after
// the one space that follows the word, verbatim. Blank lines and lines whose first
// non-blank character is '#' are skipped; a final carriage return is dropped.
std::optional<ReplayScript> ParseReplayScript(std::string_view text, ScriptError& error);

// "Shift+F12+a", "Ctrl+a", "F4", "CapsLock" …; nothing with `reason` set when it is not one.
std::optional<KeyChord> ParseKeyChord(std::string_view chord, std::string& reason);

// Whether the step answers a modal request (input, file, font or dialog) rather than acting on
// the window that is on display.
bool AnswersModalRequest(StepKind kind);

}  // namespace ardevo
