/*
 * Reads the slider and font steps of a replay script, carries them out and words the journal line
 * for a chosen font. Parsing needs no window: it checks the form of the step, and what depends on
 * the dialog, such as a slider's range, is checked when the step runs. Each function that can fail
 * gives its cause in `reason`, which is written only on failure.
 */
#include "replay/replay_settings_steps.h"

#include <QDialog>
#include <QFont>
#include <QSlider>
#include <vector>

#include "app/qt_platform_services.h"
#include "dialogs/qt_text.h"
#include "files/unicode_text.h"
#include "replay/journal.h"
#include "replay/script_words.h"

namespace ardevo {

namespace {

std::string FontText(const Journal& journal, const LogFont& font) {
    return journal.Text(font.lfFaceName) + " " + std::to_string(font.lfHeight);
}

}  // namespace

std::optional<SliderStep> ParseSliderStep(std::string_view rest, std::string& reason) {
    const auto words = SplitWords(rest);
    const auto id = words.size() == 2 ? ParseNumber(words[0]) : std::nullopt;
    const auto position = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
    if (!id || !position) {
        reason = "slider takes a control id and a position";
        return std::nullopt;
    }
    return SliderStep{*id, *position};
}

// Works from the end of the line, because the face may itself hold blanks and digits. In "Courier
// New 16 bold italic" it takes off italic, then bold, then reads 16 as the height and keeps
// "Courier New". The order is fixed: with "italic bold" the word italic is left in the height's
// place and the step is refused.
std::optional<FontStep> ParseFontStep(std::string_view rest, std::string& reason) {
    FontStep step;
    std::vector<std::string_view> words = SplitWords(rest);
    if (!words.empty() && words.back() == "italic") {
        step.italic = true;
        words.pop_back();
    }
    if (!words.empty() && words.back() == "bold") {
        step.bold = true;
        words.pop_back();
    }
    // Two words are the least that will do, a face and a height, so the face cannot be empty
    // further down.
    const auto height = words.size() >= 2 ? ParseNumber(words.back()) : std::nullopt;
    if (!height || *height < 1 || *height > 32767) {
        reason =
            "font takes a face, a pixel height from 1 to 32767, then bold and italic if wanted";
        return std::nullopt;
    }
    // The face is the text before the height, blanks inside it kept.
    const std::string_view heightWord = words.back();
    // The words are views into `rest`, so the distance between the two pointers is the offset of
    // the height; for "Courier New 16" it is 12.
    std::string_view face =
        rest.substr(0, static_cast<std::size_t>(heightWord.data() - rest.data()));
    face = face.substr(0, face.find_last_not_of(" \t") + 1);
    step.face = std::string(face);
    step.pixelHeight = *height;
    return step;
}

bool RunSliderStep(QDialog& dialog, const SliderStep& step, std::string& reason) {
    QSlider* slider = nullptr;
    // The search also reaches sliders nested inside other widgets. A slider is known by its object
    // name, which is the control id in decimal.
    for (QSlider* s : dialog.findChildren<QSlider*>()) {
        if (s->objectName() == QString::number(step.id)) {
            slider = s;
        }
    }
    if (!slider) {
        reason = "the dialog has no slider " + std::to_string(step.id);
        return false;
    }
    // QSlider would quietly pull a position outside the range to the nearest end, so it is refused
    // here before it is set.
    if (step.position < slider->minimum() || step.position > slider->maximum()) {
        reason = "slider " + std::to_string(step.id) + " runs from " +
                 std::to_string(slider->minimum()) + " to " + std::to_string(slider->maximum());
        return false;
    }
    slider->setValue(step.position);
    return true;
}

std::optional<LogFont> FontOfStep(const FontStep& step, const LogFont& initial,
                                  std::string& reason) {
    const std::optional<std::string> face = step.face;
    if (!IsUtf8Within(*face, LogFontFaceMax)) {
        reason = "a font face is at most 31 characters";
        return std::nullopt;
    }
    QFont font(ToQString(*face));
    font.setPixelSize(step.pixelHeight);
    font.setBold(step.bold);
    font.setItalic(step.italic);
    LogFont chosen = FromQFont(font, initial);
    // The face as the step names it, not the family the desktop would put in its place.
    chosen.lfFaceName = *face;
    return chosen;
}

// Both fonts are written in the same form, so a choice that changes nothing shows the same face
// and height on each side of the arrow.
std::string FontJournalLine(const Journal& journal, const std::string& caption,
                            const LogFont& initial, const std::optional<LogFont>& chosen) {
    return "font " + journal.Text(caption) + " | " + FontText(journal, initial) + " -> " +
           (chosen ? FontText(journal, *chosen) : std::string("cancel"));
}

}  // namespace ardevo
