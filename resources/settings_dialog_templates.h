#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace ardevo {

// The change-level, dimensions and special-characters dialogs as their templates describe
// them: places and sizes in dialog units (dialogs/template_widgets.h turns them into widgets),
// texts in UTF-8.
enum class SettingsControlKind { PushButton, DefaultPushButton, LeftText, CentredText, Frame };

struct SettingsControl {
    SettingsControlKind kind;
    int id;  // -1 for the controls nothing refers to
    std::string_view text;
    int x, y, width, height;
};

struct SettingsDialogTemplate {
    int id;
    std::string_view caption;
    std::string_view fontFace;
    int pointSize;
    int x, y, width, height;
    std::span<const SettingsControl> controls;
};

const SettingsDialogTemplate& ChangeLevelTemplate();        // template 2
const SettingsDialogTemplate& DimensionsTemplate();         // template 3
const SettingsDialogTemplate& SpecialCharactersTemplate();  // template 5

}  // namespace ardevo
