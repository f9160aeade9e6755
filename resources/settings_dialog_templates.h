#pragma once

#include <span>
#include <string_view>
#include <vector>

class QDialog;
class QFont;
class QLabel;
class QString;
class QSlider;
class QWidget;

namespace ardevo {

// The change-level, dimensions and special-characters dialogs as their templates describe
// them: places and sizes in dialog units (converted as resources/dialog_templates.h does),
// texts in Windows-1252.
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

// Gives `dialog` the template's caption, font and size and creates its controls as children,
// in template order; push button 1 ends the dialog with 1, push button 2 with 2. Returns the
// created controls in the same order.
std::vector<QWidget*> BuildSettingsDialog(QDialog& dialog, const SettingsDialogTemplate& t);

// A vertical slider with its minimum at the top, 32 × 140 pixels at x, y of the dialog's
// client area (the sliders are not part of the templates), carrying `id` as its name.
QSlider* MakeVerticalSlider(QDialog& dialog, int id, int x, int y);
// Range `minimum` … `maximum`, ticks every `tickSpacing` units, thumb at `position` (clamped
// into the range); positions are not snapped to ticks.
void SetSliderRange(QSlider& slider, int minimum, int maximum, int tickSpacing, int position);

// Sets the text of a static control the template made. Today's fonts are wider than the
// template's: a one-line text (or a single word) that does not fit grows to its width, a
// centred one about its centre, instead of being cut or wrapped out of sight.
void SetTemplateText(QLabel& label, const QString& text);

// The control with template id `id` among those BuildSettingsDialog created.
QWidget* TemplateControlById(const SettingsDialogTemplate& t, const std::vector<QWidget*>& controls,
                             int id);

}  // namespace ardevo
