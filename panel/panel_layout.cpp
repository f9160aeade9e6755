/*
 * Turns the display settings and a quiz's size figures into one rectangle for each control of the
 * panel. ComputePanelMetrics clamps the inputs and derives the column counts, left edges and
 * heights from them. The functions that build rectangles read those metrics and not the raw
 * inputs, so the clamps bound their results too. ComputePanelLayout therefore computes the metrics
 * first, then the statics, the frames and, outside row mode, the single answer edit. No state is
 * kept between calls: equal inputs give equal layouts.
 */
#include "panel/panel_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ardevo {

namespace {

// The status grid: a label column of 23, a value column of 4, a gap of 3, a second label
// column of 25 and a second value column of 4.
constexpr int kGridColumns = 59;
constexpr int kTitleColumns = 40;
// The 59 columns of the grid and 3 spare ones on either side.
constexpr int kMinPanelColumns = 65;
// A frame lies this many pixels outside the group it surrounds.
constexpr int kFrameMargin = 4;

// Every value below is computed in int and narrowed once. With the inputs clamped, each
// intermediate value of the largest panel still fits 16 bits (checked below), so this gives
// exactly what 16-bit arithmetic gives.
std::int16_t Narrow(int value) {
    // The cast checks nothing. The two asserts below keep values in range, so a new formula that
    // can reach further needs its largest value covered there.
    return static_cast<std::int16_t>(value);
}

// Two 80-column fields 3 apart make 163; the widest label column and its gap of 2 bring the block
// to 365, and the side margins make 371 columns.
constexpr int LargestPanelWidth() {
    const int fields = 2 * kMaxFieldColumns + 3;
    const int block = kMaxLabelColumns + 2 + fields;
    return (block + 6) * HorizontalDimensionMax;
}

// With the present limits this is 15 + 100 + 126 - 1 = 240 lines.
constexpr int LargestPanelHeight() {
    // 15H + PL·H + (n - 1)H, ignoring the overlap that only makes the prompt shorter.
    return (15 + kMaxPromptLines + kMaxAnswerRows - 1) * VerticalDimensionMax;
}

// The margin counts twice because Outside widens a rectangle on both sides.
static_assert(LargestPanelWidth() + 2 * kFrameMargin <= std::numeric_limits<std::int16_t>::max());
static_assert(LargestPanelHeight() + 2 * kFrameMargin <= std::numeric_limits<std::int16_t>::max());

PanelRect Rect(int x, int y, int w, int h) {
    return {Narrow(x), Narrow(y), Narrow(w), Narrow(h)};
}

// A group at 164, 16 of 320 x 32 gets a frame at 160, 12 of 328 x 40.
PanelRect Outside(const PanelRect& group) {
    return Rect(group.x - kFrameMargin, group.y - kFrameMargin, group.w + 2 * kFrameMargin,
                group.h + 2 * kFrameMargin);
}

// The statics of CreatePanelControls, in the order it constructs them.
std::vector<PanelControlRect> PanelStaticRects(const PanelMetrics& m) {
    using namespace panel_id;
    const int W = m.column_width;
    const int H = m.line_height;
    const int x0 = m.grid_left;
    const int x1 = m.title_left;
    const int label_x = x0;
    const int level_value_x = x0 + 23 * W;
    // 30 is the first label column, its value and the gap: 23 + 4 + 3. The values at 55 follow the
    // 25 columns of this label.
    const int cycle_label_x = x0 + 30 * W;
    const int cycle_value_x = x0 + 55 * W;
    const int field_x = m.block_left + (m.label_columns + 2) * W;

    auto level_label = [&](int index, int line) {
        return PanelControlRect{StatusLabel(index), Rect(label_x, line * H, 23 * W, H)};
    };
    auto level_value = [&](int index, int line) {
        return PanelControlRect{StatusValue(index), Rect(level_value_x, line * H, 4 * W, H)};
    };
    auto cycle_label = [&](int index, int line) {
        return PanelControlRect{StatusLabel(index), Rect(cycle_label_x, line * H, 25 * W, H)};
    };
    // The questions-asked value (StatusValues[7]) is two lines high; the others are one.
    auto cycle_value = [&](int index, int line) {
        const int height = index == 7 ? 2 * H : H;
        return PanelControlRect{StatusValue(index), Rect(cycle_value_x, line * H, 4 * W, height)};
    };

    std::vector<PanelControlRect> statics = {
        {kTitleText, Rect(x1, H, 40 * W, H)},
        {kNameText, Rect(x1, 2 * H, 40 * W, H)},
        level_label(0, 6),
        level_label(1, 7),
        level_label(2, 8),
        level_value(0, 6),
        level_value(1, 7),
        level_value(2, 8),
        level_label(3, 10),
        level_label(4, 11),
        level_value(3, 10),
        level_value(4, 11),
        {kScoreText, Rect(cycle_label_x, 4 * H, 20 * W, H)},
        cycle_label(5, 6),
        cycle_label(6, 7),
        cycle_label(7, 8),
        cycle_label(8, 9),
        cycle_label(9, 10),
        cycle_label(10, 11),
        cycle_value(5, 6),
        cycle_value(6, 7),
        cycle_value(7, 8),
        cycle_value(8, 9),
        cycle_value(9, 10),
        cycle_value(10, 11),
        {kPromptText, Rect(field_x, 13 * H, m.field_columns * W, m.prompt_height)},
    };

    // Past the label column (F + 2), the given answer (Q) and a gap of 3. With F = 10 and Q = 30
    // that is column 45, and the field ends at 75, the block's full width in row mode.
    const int correct_x = m.block_left + (m.label_columns + 5 + m.field_columns) * W;
    // row_count is 0 outside row mode, so no row texts are added there.
    for (int row = 0; row < m.row_count; ++row) {
        const int y = AnswerRowTop(m, row);
        statics.push_back({LabelText(row), Rect(m.block_left, y, (m.label_columns + 2) * W, H)});
        statics.push_back({GivenAnswerText(row), Rect(field_x, y, m.field_columns * W, H)});
        statics.push_back({CorrectAnswerText(row), Rect(correct_x, y, m.field_columns * W, H)});
    }
    return statics;
}

// The frames in the order PlaceFixedControls moves them.
std::vector<PanelControlRect> FixedFrameRects(const PanelMetrics& m) {
    using namespace panel_id;
    const int W = m.column_width;
    const int H = m.line_height;
    const int x0 = m.grid_left;

    std::vector<PanelControlRect> frames = {
        {kTitleFrame, Outside(Rect(m.title_left, H, 40 * W, 2 * H))},
        {kLevelFrame, Outside(Rect(x0, 6 * H, 27 * W, 3 * H))},
        {kItemCountFrame, Outside(Rect(x0, 10 * H, 27 * W, 2 * H))},
        {kScoreFrame, Outside(Rect(x0 + 30 * W, 4 * H, 20 * W, H))},
        {kCycleFrame, Outside(Rect(x0 + 30 * W, 6 * H, 29 * W, 6 * H))},
    };
    // The first row starts at 13H plus the prompt height, so this frame begins one line higher and
    // ends at the foot of the last row. With no rows it still surrounds that one line.
    if (m.row_mode) {
        // The rows and the line above them.
        const int top = 12 * H + m.prompt_height;
        frames.push_back({kRowsFrame, Outside(Rect(m.block_left, top, m.block_columns * W,
                                                   (m.row_count + 1) * H))});
    }
    return frames;
}

}  // namespace

// The steps build on one another: the left edges need panel_width, which needs the column counts,
// and panel_height needs the prompt height and the row count.
PanelMetrics ComputePanelMetrics(const PanelLayoutInputs& in) {
    PanelMetrics m;
    // A negative setting counts as 0, which gives controls without size rather than mirrored ones.
    m.column_width = std::clamp<std::int16_t>(in.HorizontalDimension, 0, HorizontalDimensionMax);
    m.line_height = std::clamp<std::int16_t>(in.VerticalDimension, 0, VerticalDimensionMax);
    m.row_mode = in.DisplayMode == 2;
    const int W = m.column_width;
    const int H = m.line_height;

    m.label_columns = std::clamp<std::int16_t>(in.MaxLabelLen, 0, kMaxLabelColumns);
    m.field_columns =
        std::clamp<std::int16_t>(std::max(in.PromptCapacity, in.MaxAnswerLen), 0, kMaxFieldColumns);
    const int F = m.label_columns;
    const int Q = m.field_columns;
    // With F = 10 and Q = 30, one field gives a block of 42 columns, so the panel keeps its
    // minimum of 65. In row mode the answers take 63, the block 75 and the panel 81.
    m.answer_columns = Narrow(m.row_mode ? 2 * Q + 3 : Q);
    m.block_columns = Narrow(F + 2 + m.answer_columns);
    m.panel_columns =
        Narrow(m.block_columns > kGridColumns ? m.block_columns + 6 : kMinPanelColumns);
    m.panel_width = Narrow(m.panel_columns * W);
    // The panel is at least 6 columns wider than both the grid and the block, so none of these
    // left edges is negative. At 81 columns of 8 pixels the panel is 648 wide, the grid starts at
    // 88, the title at 164 and a block of 75 columns at 24.
    m.grid_left = Narrow((m.panel_width - kGridColumns * W) / 2);
    m.title_left = Narrow((m.panel_width - kTitleColumns * W) / 2);
    m.block_left = Narrow((m.panel_width - m.block_columns * W) / 2);

    m.prompt_lines = std::clamp<std::int16_t>(in.PromptLines, 0, kMaxPromptLines);
    const int PL = m.prompt_lines;
    // Each line after the first moves up by H / 6, rounded down: 3 lines of 16 pixels take 48 - 2
    // * 2 = 44.
    m.prompt_height = Narrow(PL * H - (PL - 1) * (H / 6));

    m.row_count =
        m.row_mode ? std::clamp<std::int16_t>(in.AnswerColumnCount, 0, kMaxAnswerRows) : 0;
    // Leaves one empty line under the last answer row, or under the single answer edit.
    m.panel_height = Narrow(15 * H + m.prompt_height + (m.row_mode ? (m.row_count - 1) * H : 0));
    return m;
}

std::int16_t AnswerRowTop(const PanelMetrics& m, int row) {
    // The inner max keeps the upper bound at 0 or more when there are no rows; std::clamp is
    // undefined if its upper bound is below the lower one. With 4 rows, row 9 gives the top of row
    // 3.
    const int clamped = std::clamp(row, 0, std::max(0, m.row_count - 1));
    return Narrow(13 * m.line_height + m.prompt_height + clamped * m.line_height);
}

PanelRect AnswerRowRect(const PanelMetrics& m, int row) {
    const int W = m.column_width;
    return Rect(m.block_left + (m.label_columns + 2) * W, AnswerRowTop(m, row), m.field_columns * W,
                m.line_height);
}

PanelLayout ComputePanelLayout(const PanelLayoutInputs& inputs) {
    PanelLayout layout;
    layout.metrics = ComputePanelMetrics(inputs);
    const PanelMetrics& m = layout.metrics;
    layout.dialog_width = m.panel_width;
    layout.dialog_height = m.panel_height;
    layout.statics = PanelStaticRects(m);
    layout.frames = FixedFrameRects(m);
    // The same place as answer row 0 would take, since both start at 13 lines plus the prompt
    // height.
    if (!m.row_mode) {
        const int W = m.column_width;
        layout.single_answer_edit =
            Rect(m.block_left + (m.label_columns + 2) * W, 13 * m.line_height + m.prompt_height,
                 m.field_columns * W, m.line_height);
    }
    return layout;
}

std::optional<PanelRect> PanelLayout::RectOf(int id) const {
    // The ids of the two lists do not overlap, so the order of the search does not affect the
    // result.
    for (const auto* list : {&statics, &frames}) {
        auto found = std::find_if(list->begin(), list->end(),
                                  [id](const PanelControlRect& c) { return c.id == id; });
        if (found != list->end()) {
            return found->rect;
        }
    }
    // In row mode the member is empty, so the caller gets none here as well.
    if (id == panel_id::kSingleAnswerEdit) {
        return single_answer_edit;
    }
    return std::nullopt;
}

}  // namespace ardevo
