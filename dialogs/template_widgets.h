#pragma once

#include <QRect>
#include <vector>

#include "resources/dialog_templates.h"
#include "resources/settings_dialog_templates.h"

class QDialog;
class QFont;
class QLabel;
class QString;
class QSlider;
class QWidget;

namespace ardevo {

// The dialog templates of resources/ made into widgets: dialog units to pixels in the
// dialog's own font, and the settings dialogs' controls.

// The dialog base units of a font, as the original desktop computes them: bx is the average
// width of the 52 letters A–Z a–z (rounded), by the font's height.
struct DialogBaseUnits {
    int bx = 0;
    int by = 0;
};
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);

// The template's font as a QFont: its Windows face drawn with DejaVu Sans.
QFont DialogTemplateFont(const DialogTemplate& dialog);

// Dialog units to pixels: x · bx / 4 and y · by / 8, truncated.
int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units);
QRect DialogUnitsToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& units);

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
