#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "files/dimension_limits.h"

namespace ardevo {

// Child control ids of the main dialog that the panel owns.
namespace panel_id {
inline constexpr int kPromptText = 1;
inline constexpr int kTitleText = 2;
inline constexpr int kNameText = 3;
inline constexpr int kScoreText = 4;
inline constexpr int kFirstStatusLabel = 5;   // 5 to 15
inline constexpr int kFirstStatusValue = 16;  // 16 to 26
inline constexpr int kStatusLineCount = 11;
inline constexpr int kTitleFrame = 32;
inline constexpr int kScoreFrame = 33;
inline constexpr int kLevelFrame = 34;
inline constexpr int kItemCountFrame = 35;
inline constexpr int kCycleFrame = 36;
inline constexpr int kRowsFrame = 38;
inline constexpr int kSingleAnswerEdit = 101;
inline constexpr int kRowAnswerEdit = 102;

constexpr int StatusLabel(int index) {
    return kFirstStatusLabel + index;
}
constexpr int StatusValue(int index) {
    return kFirstStatusValue + index;
}
constexpr int LabelText(int row) {
    return 4000 + row;
}
constexpr int GivenAnswerText(int row) {
    return 5000 + row;
}
constexpr int CorrectAnswerText(int row) {
    return 6000 + row;
}
}  // namespace panel_id

struct PanelRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;

    friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

// Everything the geometry reads: the two display settings and the size figures of the
// loaded quiz, under the names the session and the main dialog give them. The font is
// not among them: a font change never moves a control.
struct PanelLayoutInputs {
    std::int16_t HorizontalDimension = 0;  // pixels per character column
    std::int16_t VerticalDimension = 0;    // pixels per text line
    std::int16_t DisplayMode = 1;
    std::int16_t PromptLines = 1;
    std::int16_t PromptCapacity = 0;
    std::int16_t MaxAnswerLen = 0;
    std::int16_t MaxLabelLen = 0;
    std::int16_t AnswerColumnCount = 0;
};

// The inputs are clamped to these ranges before anything is computed, so that no
// coordinate of even the largest panel leaves 16 bits. The dimensions go from 0 (the value
// before any configuration was read) to the largest the dimensions dialog can set
// (files/dimension_limits.h); a wider value would not fit a screen anyway.
// A quiz file stores labels of at most 200 characters; a longer one is laid out as 200.
inline constexpr std::int16_t kMaxLabelColumns = 200;
// The prompt and answer fields never get more than 80 columns, however long the texts.
inline constexpr std::int16_t kMaxFieldColumns = 80;
// The prompt line count is one byte in the quiz file; a hundred lines is already far taller
// than any screen.
inline constexpr std::int16_t kMaxPromptLines = 100;
// The column count is a signed byte holding the answer columns plus the question column.
inline constexpr std::int16_t kMaxAnswerRows = 126;

// The derived quantities of the layout, in characters (columns, lines) and pixels. All of
// them are 16-bit and every division truncates toward zero; the clamps above keep every
// intermediate value inside 16 bits, so the arithmetic never wraps.
struct PanelMetrics {
    std::int16_t column_width = 0;    // W: HorizontalDimension, clamped
    std::int16_t line_height = 0;     // H: VerticalDimension, clamped
    bool row_mode = false;            // DisplayMode 2; any other mode is laid out as 1
    std::int16_t label_columns = 0;   // F: MaxLabelLen, clamped
    std::int16_t field_columns = 0;   // Q: width of the prompt and of one answer field
    std::int16_t answer_columns = 0;  // A: Q, or two fields 3 columns apart in mode 2
    std::int16_t block_columns = 0;   // B: label column (F + 2) and answer area
    std::int16_t panel_columns = 0;   // C: B + 6, at least 65
    std::int16_t panel_width = 0;     // PW
    std::int16_t grid_left = 0;       // x0: left edge of the 59-column status grid
    std::int16_t title_left = 0;      // x1: left edge of the 40-column title lines
    std::int16_t block_left = 0;      // xL: left edge of the question block
    std::int16_t prompt_lines = 0;    // PL: PromptLines, clamped
    std::int16_t prompt_height = 0;   // hq: the prompt's lines overlap by H / 6
    std::int16_t row_count = 0;       // n: answer rows (RowCount), 0 unless mode 2
    std::int16_t panel_height = 0;    // PH

    friend bool operator==(const PanelMetrics&, const PanelMetrics&) = default;
};

struct PanelControlRect {
    int id = 0;
    PanelRect rect;

    friend bool operator==(const PanelControlRect&, const PanelControlRect&) = default;
};

// The rectangles of every control the panel places, for one set of inputs.
struct PanelLayout {
    PanelMetrics metrics;
    // Sizing the dialog: the main dialog goes to 0, 0 with this size (PW x PH).
    std::int16_t dialog_width = 0;
    std::int16_t dialog_height = 0;
    // The statics of CreatePanelControls, in its construction order: 2, 3, 5, 6, 7, 16, 17,
    // 18, 8, 9, 19, 20, 4, 10 to 15, 21 to 26, 1, then 4000 + i, 5000 + i, 6000 + i for each
    // answer row i (display mode 2 only).
    std::vector<PanelControlRect> statics;
    // The frames in the order PlaceFixedControls moves them: 32, 34, 35, 33, 36, and 38 in
    // display mode 2 only (frame 38 is hidden otherwise).
    std::vector<PanelControlRect> frames;
    // Where PlaceFixedControls puts SingleAnswerEdit (101), directly under the prompt; none
    // in display mode 2, where it is hidden. RowAnswerEdit (102) follows the answer rows instead:
    // see AnswerRowRect.
    std::optional<PanelRect> single_answer_edit;

    // The rectangle of any control above by its id; none for a control this layout does not
    // place (102, a row past row_count, frame 38 or 101 in the other display mode).
    std::optional<PanelRect> RectOf(int id) const;

    friend bool operator==(const PanelLayout&, const PanelLayout&) = default;
};

PanelMetrics ComputePanelMetrics(const PanelLayoutInputs& inputs);

// Everything of one layout; recompute it whenever the inputs may have changed, since the
// panel keeps no rectangle from one layout to the next.
PanelLayout ComputePanelLayout(const PanelLayoutInputs& inputs);

// y(i): the top of answer row `row`.
std::int16_t AnswerRowTop(const PanelMetrics& metrics, int row);

// The rectangle of GivenAnswerTexts[row], which is also where UpdateAnswerRows,
// ResetAnswerRows and RestorePanelTexts move RowAnswerEdit to answer row `row`. A row
// outside 0 .. row_count - 1 is taken as the nearest existing row (row 0 when there is none).
PanelRect AnswerRowRect(const PanelMetrics& metrics, int row);

}  // namespace ardevo
