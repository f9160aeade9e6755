#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/configuration_block.h"

class QDialog;

namespace ardevo {

class Journal;

// The replay steps of the settings dialogs: `slider ID POSITION` moves a slider of the dialog
// being answered, `font FACE PIXELHEIGHT [bold] [italic]` answers the font dialog.

struct SliderStep {
    int id = 0;
    int position = 0;  // raw: the sliders run over negative values
};

struct FontStep {
    std::string face;  // UTF-8, as written; may hold blanks
    int pixelHeight = 0;
    bool bold = false;
    bool italic = false;
};

// `rest` is everything after the step's word; nothing, with `reason`, when it does not fit.
std::optional<SliderStep> ParseSliderStep(std::string_view rest, std::string& reason);
std::optional<FontStep> ParseFontStep(std::string_view rest, std::string& reason);

// Moves slider `step.id` of `dialog` to `step.position` as a drag that ends there: one
// notification. False, with `reason`, when the dialog has no such slider or the position
// lies outside its range.
bool RunSliderStep(QDialog& dialog, const SliderStep& step, std::string& reason);

// The font description that the step chooses in a dialog that offered `initial`: its face,
// its height as a negative character height, its weight and slant, as the desktop's font
// dialog gives them; the other fields kept. Nothing, with `reason`, when the face does not
// fit a font description (at most 31 characters).
std::optional<LogFont> FontOfStep(const FontStep& step, const LogFont& initial,
                                  std::string& reason);

// "font CAPTION | FACE HEIGHT -> FACE HEIGHT", or "… -> cancel" without a chosen font; the
// height is lfHeight as the description holds it.
std::string FontJournalLine(const Journal& journal, const std::string& caption,
                            const LogFont& initial, const std::optional<LogFont>& chosen);

}  // namespace ardevo
