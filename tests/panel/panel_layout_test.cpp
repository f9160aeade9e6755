/*
 * Checks the panel's geometry as plain arithmetic, without any widget: figures about the quiz go
 * in, rectangles by control id come out. Two sample quizzes, one with a single answer box and one
 * with answer rows, give the worked numbers. The other tests change a few of their fields to try
 * widths, prompt heights, row counts and limits. ComputePanelMetrics gives the derived sizes
 * alone, while ComputePanelLayout also places the controls and carries the same metrics with it.
 * The last test sweeps a grid of inputs and checks bounds instead of exact numbers.
 */
#include "panel/panel_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ardevo {
namespace {

using namespace panel_id;

// The width, height and prompt tests start from this quiz and change a few fields, so a new value
// here also changes what they expect.
PanelLayoutInputs SingleBoxQuiz() {
    // W 8, H 16, prompt 30, answers 20, no labels, one prompt line.
    PanelLayoutInputs in;
    in.HorizontalDimension = 8;
    in.VerticalDimension = 16;
    in.DisplayMode = 1;
    in.PromptLines = 1;
    in.PromptCapacity = 30;
    in.MaxAnswerLen = 20;
    in.MaxLabelLen = 0;
    in.AnswerColumnCount = 1;
    return in;
}

// The display mode 2 counterpart. Its two prompt lines bring in the line overlap, and its three
// columns the rows.
PanelLayoutInputs RowQuiz() {
    // W 8, H 18, prompt 25, answers 15, labels 10, two prompt lines, three answer columns.
    PanelLayoutInputs in;
    in.HorizontalDimension = 8;
    in.VerticalDimension = 18;
    in.DisplayMode = 2;
    in.PromptLines = 2;
    in.PromptCapacity = 25;
    in.MaxAnswerLen = 15;
    in.MaxLabelLen = 10;
    in.AnswerColumnCount = 3;
    return in;
}

// The ASSERT protects the dereference, but it leaves only this helper, so the calling test goes
// on. Failures are reported from here, which is why the messages carry the control's id.
void ExpectRect(const PanelLayout& layout, int id, PanelRect expected) {
    const std::optional<PanelRect> rect = layout.RectOf(id);
    ASSERT_TRUE(rect.has_value()) << "control " << id;
    EXPECT_EQ(*rect, expected) << "control " << id << ": got " << rect->x << ", " << rect->y << ", "
                               << rect->w << " x " << rect->h;
}

// Keeps the order of the list, because the construction order is what the caller compares.
std::vector<int> Ids(const std::vector<PanelControlRect>& controls) {
    std::vector<int> ids;
    for (const auto& c : controls) {
        ids.push_back(c.id);
    }
    return ids;
}

TEST(PanelLayoutTest, SingleBoxQuizDerivedQuantities) {
    const PanelMetrics m = ComputePanelMetrics(SingleBoxQuiz());
    // The field is as wide as the longer of prompt and answer, here 30 against 20. Two more
    // columns make the block 32, and with six for margins that is 38, so the minimum of 65 columns
    // applies.
    EXPECT_EQ(m.field_columns, 30);
    EXPECT_EQ(m.answer_columns, 30);
    EXPECT_EQ(m.block_columns, 32);
    EXPECT_EQ(m.panel_columns, 65);
    EXPECT_EQ(m.panel_width, 520);
    EXPECT_EQ(m.grid_left, 24);
    // The title is 40 columns wide and centred: (520 − 320) / 2 = 100. The block is centred
    // likewise: (520 − 256) / 2 = 132.
    EXPECT_EQ(m.title_left, 100);
    EXPECT_EQ(m.block_left, 132);
    EXPECT_EQ(m.prompt_height, 16);
    EXPECT_EQ(m.row_count, 0);
    EXPECT_EQ(m.panel_height, 256);
}

// Every control of the single-box quiz, worked out by hand from the grid of the panel.
TEST(PanelLayoutTest, SingleBoxQuizPlacesEveryControl) {
    const PanelLayout layout = ComputePanelLayout(SingleBoxQuiz());
    EXPECT_EQ(layout.dialog_width, 520);
    EXPECT_EQ(layout.dialog_height, 256);

    struct Case {
        int id;
        PanelRect rect;
    };
    // The status grid starts at 24. The left labels are 23 columns wide, so their values start at
    // 24 + 184 = 208. The right labels start 30 columns in, at 264, and their values 55 columns
    // in, at 464. Each frame lies 4 pixels outside its group.
    const Case cases[] = {
        {kTitleText, {100, 16, 320, 16}},
        {kNameText, {100, 32, 320, 16}},
        {kScoreText, {264, 64, 160, 16}},
        {5, {24, 96, 184, 16}},
        {6, {24, 112, 184, 16}},
        {7, {24, 128, 184, 16}},
        {8, {24, 160, 184, 16}},
        {9, {24, 176, 184, 16}},
        {10, {264, 96, 200, 16}},
        {11, {264, 112, 200, 16}},
        {12, {264, 128, 200, 16}},
        {13, {264, 144, 200, 16}},
        {14, {264, 160, 200, 16}},
        {15, {264, 176, 200, 16}},
        {16, {208, 96, 32, 16}},
        {17, {208, 112, 32, 16}},
        {18, {208, 128, 32, 16}},
        {19, {208, 160, 32, 16}},
        {20, {208, 176, 32, 16}},
        {21, {464, 96, 32, 16}},
        {22, {464, 112, 32, 16}},
        {23, {464, 128, 32, 32}},  // questions asked: two lines high
        {24, {464, 144, 32, 16}},
        {25, {464, 160, 32, 16}},
        {26, {464, 176, 32, 16}},
        {kPromptText, {148, 208, 240, 16}},
        {kSingleAnswerEdit, {148, 224, 240, 16}},
        {kTitleFrame, {96, 12, 328, 40}},
        {kScoreFrame, {260, 60, 168, 24}},
        {kLevelFrame, {20, 92, 224, 56}},
        {kItemCountFrame, {20, 156, 224, 40}},
        {kCycleFrame, {260, 92, 240, 104}},
    };
    for (const Case& c : cases) {
        ExpectRect(layout, c.id, c.rect);
    }
    // The 26 fixed texts have ids 1 to 26. The five frames leave out the rows frame, which exists
    // only in display mode 2.
    EXPECT_EQ(layout.statics.size(), 26u);
    EXPECT_EQ(layout.frames.size(), 5u);
}

TEST(PanelLayoutTest, SingleBoxQuizHasNoRowsNorRowsFrame) {
    const PanelLayout layout = ComputePanelLayout(SingleBoxQuiz());
    // A control the layout does not have gives an empty optional, not a rectangle of zeros, so
    // callers can tell the two apart.
    EXPECT_FALSE(layout.RectOf(kRowsFrame).has_value());
    EXPECT_FALSE(layout.RectOf(kRowAnswerEdit).has_value());
    EXPECT_FALSE(layout.RectOf(LabelText(0)).has_value());
    EXPECT_FALSE(layout.RectOf(GivenAnswerText(0)).has_value());
    EXPECT_FALSE(layout.RectOf(CorrectAnswerText(0)).has_value());
}

TEST(PanelLayoutTest, RowQuizDerivedQuantities) {
    const PanelMetrics m = ComputePanelMetrics(RowQuiz());
    EXPECT_EQ(m.field_columns, 25);
    // Given and right answers stand side by side: 25 + 3 + 25 = 53. Labels of 10 and a gap of 2
    // bring the block to 65, and six columns of margin bring the panel to 71.
    EXPECT_EQ(m.answer_columns, 53);
    EXPECT_EQ(m.block_columns, 65);
    EXPECT_EQ(m.panel_columns, 71);
    EXPECT_EQ(m.panel_width, 568);
    // The status grid keeps its 65 columns and is centred in the wider panel: (568 − 520) / 2 =
    // 24, plus its own margin of 24.
    EXPECT_EQ(m.grid_left, 48);
    EXPECT_EQ(m.title_left, 124);
    EXPECT_EQ(m.block_left, 24);
    EXPECT_EQ(m.prompt_height, 33);  // 36 - 3: the second line overlaps by 18 / 6
    EXPECT_EQ(m.row_count, 3);
    EXPECT_EQ(m.panel_height, 339);
}

TEST(PanelLayoutTest, RowQuizPlacesRowsPromptAndFrames) {
    const PanelLayout layout = ComputePanelLayout(RowQuiz());
    EXPECT_EQ(layout.dialog_width, 568);
    EXPECT_EQ(layout.dialog_height, 339);
    // In display mode 2 the answer box is not part of the layout's list. Its place comes from
    // AnswerRowRect, since it moves from row to row.
    EXPECT_FALSE(layout.single_answer_edit.has_value());
    EXPECT_FALSE(layout.RectOf(kSingleAnswerEdit).has_value());

    ExpectRect(layout, kPromptText, {120, 234, 200, 33});
    const std::int16_t row_tops[] = {267, 285, 303};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const std::int16_t y = row_tops[row];
        ExpectRect(layout, LabelText(row), {24, y, 96, 18});
        ExpectRect(layout, GivenAnswerText(row), {120, y, 200, 18});
        ExpectRect(layout, CorrectAnswerText(row), {344, y, 200, 18});
        // The row helpers must agree with the cells placed above, or the moving box would miss the
        // answer it has to cover.
        EXPECT_EQ(AnswerRowTop(layout.metrics, row), y);
        // RowAnswerEdit goes exactly over the given answer of the row being answered.
        EXPECT_EQ(AnswerRowRect(layout.metrics, row), (PanelRect{120, y, 200, 18}));
    }
    EXPECT_FALSE(layout.RectOf(LabelText(3)).has_value());

    // The rows frame starts a line and 4 pixels above row 0: 267 − 18 − 4 = 245. Its height is (3
    // + 1) × 18 + 8 = 80.
    ExpectRect(layout, kRowsFrame, {20, 245, 528, 80});
    ExpectRect(layout, kTitleFrame, {120, 14, 328, 44});
    ExpectRect(layout, kCycleFrame, {284, 104, 240, 116});
    ExpectRect(layout, 23, {488, 144, 32, 36});
}

TEST(PanelLayoutTest, AnswerRowRectStaysOnAnExistingRow) {
    const PanelMetrics m = ComputePanelMetrics(RowQuiz());
    // A row past the end gives the last row, 2, and a negative one gives row 0, so the box always
    // lands on a cell.
    EXPECT_EQ(AnswerRowRect(m, 7), AnswerRowRect(m, 2));
    EXPECT_EQ(AnswerRowRect(m, -1), AnswerRowRect(m, 0));
}

// The order in which CreatePanelControls constructs its statics and PlaceFixedControls
// moves its frames.
TEST(PanelLayoutTest, ControlsComeInConstructionOrder) {
    PanelLayoutInputs in = RowQuiz();
    in.AnswerColumnCount = 2;
    const PanelLayout layout = ComputePanelLayout(in);
    // After the fixed texts, the rows follow one by one, each with its label, given answer and
    // right answer: 4000, 5000, 6000, then 4001. The lists are compared unsorted, so a control
    // moved in the sequence fails the test even if its rectangle is right.
    const std::vector<int> statics = {2,  3,  5,  6,  7,    16,   17,   18,   8,    9,   19,
                                      20, 4,  10, 11, 12,   13,   14,   15,   21,   22,  23,
                                      24, 25, 26, 1,  4000, 5000, 6000, 4001, 5001, 6001};
    EXPECT_EQ(Ids(layout.statics), statics);
    EXPECT_EQ(Ids(layout.frames), (std::vector<int>{32, 34, 35, 33, 36, 38}));
}

struct ColumnsCase {
    std::int16_t mode;
    std::int16_t label_len;
    std::int16_t prompt_capacity;
    std::int16_t max_answer_len;
    std::int16_t field_columns;  // Q
    std::int16_t block_columns;  // B
    std::int16_t panel_columns;  // C
};

TEST(PanelLayoutTest, PanelWidthFollowsTheQuestionBlock) {
    // In display mode 1 the block is Q + 2 plus the labels; in mode 2 it is 2Q + 3 + 2 plus the
    // labels. With Q at 27, mode 2 gives 59 and stays at 65 columns, and a label of one character
    // gives 60 and so 66.
    const ColumnsCase cases[] = {
        // B of 59 or less keeps 65 columns; from 60 on the block gets 3 columns each side.
        {1, 0, 57, 0, 57, 59, 65},
        {1, 0, 58, 0, 58, 60, 66},
        {1, 0, 10, 0, 10, 12, 65},
        {2, 0, 27, 0, 27, 59, 65},
        {2, 1, 27, 0, 27, 60, 66},
        // Q is the wider of prompt and answer, whichever it is.
        {1, 0, 10, 30, 30, 32, 65},
        {1, 0, 30, 10, 30, 32, 65},
        // ... and never more than 80 columns.
        {1, 0, 81, 0, 80, 82, 88},
        {1, 0, 120, 200, 80, 82, 88},
        {2, 0, 0, 300, 80, 165, 171},
        // Labels widen the block in both display modes.
        {1, 12, 30, 0, 30, 44, 65},
        {1, 40, 30, 0, 30, 72, 78},
    };
    for (const ColumnsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " F " << c.label_len << " P "
                                        << c.prompt_capacity << " M " << c.max_answer_len);
        PanelLayoutInputs in = SingleBoxQuiz();
        // An odd cell width makes the centring truncate. A block of 12 columns in a panel of 65
        // leaves 53 × 7 = 371 pixels, which splits into 185 on the left and 186 on the right.
        in.HorizontalDimension = 7;
        in.DisplayMode = c.mode;
        in.MaxLabelLen = c.label_len;
        in.PromptCapacity = c.prompt_capacity;
        in.MaxAnswerLen = c.max_answer_len;
        const PanelLayout layout = ComputePanelLayout(in);
        const PanelMetrics& m = layout.metrics;
        EXPECT_EQ(m.field_columns, c.field_columns);
        EXPECT_EQ(m.block_columns, c.block_columns);
        EXPECT_EQ(m.panel_columns, c.panel_columns);
        EXPECT_EQ(layout.dialog_width, c.panel_columns * 7);
        EXPECT_EQ(layout.RectOf(kPromptText)->w, c.field_columns * 7);
        // The block is centred: as much room on its left as on its right, give or take the
        // pixel lost to truncation.
        const int right = m.panel_width - (m.block_left + m.block_columns * 7);
        EXPECT_TRUE(right == m.block_left || right == m.block_left + 1);
    }
}

struct PromptCase {
    std::int16_t line_height;
    std::int16_t prompt_lines;
    std::int16_t prompt_height;
};

TEST(PanelLayoutTest, PromptLinesOverlapBySixthOfLine) {
    // Each line after the first gives up a sixth of a line, rounded down. Four lines of 12 make 48
    // − 3 × 2 = 42, and five of 100 make 500 − 4 × 16 = 436.
    const PromptCase cases[] = {
        {16, 1, 16}, {18, 2, 33},   {18, 3, 48},
        {6, 3, 16},  {12, 4, 42},   {5, 3, 15},  // below 6 the overlap truncates to nothing
        {1, 4, 4},   {100, 5, 436},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "H " << c.line_height << " PL " << c.prompt_lines);
        PanelLayoutInputs in = SingleBoxQuiz();
        in.VerticalDimension = c.line_height;
        in.PromptLines = c.prompt_lines;
        const PanelLayout layout = ComputePanelLayout(in);
        const int H = c.line_height;
        EXPECT_EQ(layout.metrics.prompt_height, c.prompt_height);
        EXPECT_EQ(layout.RectOf(kPromptText)->h, c.prompt_height);
        // The answer box sits right under the prompt, one empty line above the bottom.
        EXPECT_EQ(layout.single_answer_edit->y, 13 * H + c.prompt_height);
        EXPECT_EQ(layout.dialog_height, 15 * H + c.prompt_height);
    }
}

struct HeightCase {
    std::int16_t mode;
    std::int16_t answer_columns;
    std::int16_t row_count;
    std::int16_t panel_height;  // H 10, one prompt line
};

TEST(PanelLayoutTest, PanelHeightCountsRowsOnlyInDisplayMode2) {
    // With lines of 10 and one prompt line, the height is 150 plus the first row, plus 10 for each
    // further row. Three rows give 180, and no row gives 150. Modes other than 2 keep the single
    // box, so they stay at 160 whatever the column count.
    const HeightCase cases[] = {
        {1, 3, 0, 160},
        {1, 0, 0, 160},
        {2, 1, 1, 160},
        {2, 3, 3, 180},
        {2, 0, 0, 150},  // no row at all: the rows frame keeps only its line above
        // Any other mode is laid out like mode 1.
        {0, 3, 0, 160},
        {3, 3, 0, 160},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " columns " << c.answer_columns);
        PanelLayoutInputs in = SingleBoxQuiz();
        in.VerticalDimension = 10;
        in.DisplayMode = c.mode;
        in.AnswerColumnCount = c.answer_columns;
        const PanelLayout layout = ComputePanelLayout(in);
        EXPECT_EQ(layout.metrics.row_count, c.row_count);
        EXPECT_EQ(layout.dialog_height, c.panel_height);
        // Each row adds three texts to the 26 fixed ones: label, given answer and right answer.
        EXPECT_EQ(layout.statics.size(), 26u + 3u * c.row_count);
        const bool mode2 = c.mode == 2;
        EXPECT_EQ(layout.RectOf(kRowsFrame).has_value(), mode2);
        EXPECT_EQ(layout.single_answer_edit.has_value(), !mode2);
        if (mode2) {
            EXPECT_EQ(layout.RectOf(kRowsFrame)->h, (c.row_count + 1) * 10 + 8);
        }
    }
}

// Inputs out of range are laid out as the nearest value in range, never wrapped.
TEST(PanelLayoutTest, OutOfRangeInputsAreClamped) {
    struct Case {
        const char* what;
        void (*out_of_range)(PanelLayoutInputs&);
        void (*clamped)(PanelLayoutInputs&);
    };
    // Each pair must give identical layouts, metrics included. The upper limits are 50 and 100 for
    // the cell, 100 prompt lines, labels of 200 and 126 columns; negative inputs count as 0.
    // LargestPanelDoesNotWrap uses the same upper limits and so shows that they are not cut
    // further.
    const Case cases[] = {
        {"W huge", [](PanelLayoutInputs& in) { in.HorizontalDimension = 32767; },
         [](PanelLayoutInputs& in) { in.HorizontalDimension = 50; }},
        {"W negative", [](PanelLayoutInputs& in) { in.HorizontalDimension = -8; },
         [](PanelLayoutInputs& in) { in.HorizontalDimension = 0; }},
        {"H huge", [](PanelLayoutInputs& in) { in.VerticalDimension = 1000; },
         [](PanelLayoutInputs& in) { in.VerticalDimension = 100; }},
        {"H negative", [](PanelLayoutInputs& in) { in.VerticalDimension = -32768; },
         [](PanelLayoutInputs& in) { in.VerticalDimension = 0; }},
        {"prompt lines", [](PanelLayoutInputs& in) { in.PromptLines = 255; },
         [](PanelLayoutInputs& in) { in.PromptLines = 100; }},
        {"label", [](PanelLayoutInputs& in) { in.MaxLabelLen = 5000; },
         [](PanelLayoutInputs& in) { in.MaxLabelLen = 200; }},
        {"columns huge", [](PanelLayoutInputs& in) { in.AnswerColumnCount = 2000; },
         [](PanelLayoutInputs& in) { in.AnswerColumnCount = 126; }},
        {"columns negative", [](PanelLayoutInputs& in) { in.AnswerColumnCount = -129; },
         [](PanelLayoutInputs& in) { in.AnswerColumnCount = 0; }},
        {"lengths negative",
         [](PanelLayoutInputs& in) {
             in.PromptCapacity = -5;
             in.MaxAnswerLen = -1;
         },
         [](PanelLayoutInputs& in) {
             in.PromptCapacity = 0;
             in.MaxAnswerLen = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both start from the same quiz, so the only difference is the field the case names.
        PanelLayoutInputs out_of_range = RowQuiz();
        PanelLayoutInputs clamped = RowQuiz();
        c.out_of_range(out_of_range);
        c.clamped(clamped);
        EXPECT_EQ(ComputePanelLayout(out_of_range), ComputePanelLayout(clamped));
    }
}

// The largest panel the clamps allow is still computed exactly.
TEST(PanelLayoutTest, LargestPanelDoesNotWrap) {
    PanelLayoutInputs in;
    in.HorizontalDimension = 50;
    in.VerticalDimension = 100;
    in.DisplayMode = 2;
    in.PromptLines = 100;
    // Both lengths lie far above the 80 columns a field may have, so the block is 80 + 3 + 80 + 2
    // + 200 = 365 columns, and the panel 371 × 50 = 18550 pixels.
    in.PromptCapacity = 800;
    in.MaxAnswerLen = 600;
    in.MaxLabelLen = 200;
    in.AnswerColumnCount = 126;
    const PanelLayout layout = ComputePanelLayout(in);
    const PanelMetrics& m = layout.metrics;
    EXPECT_EQ(m.block_columns, 365);
    EXPECT_EQ(m.panel_width, 18550);
    EXPECT_EQ(m.grid_left, 7800);
    EXPECT_EQ(m.block_left, 150);
    EXPECT_EQ(m.prompt_height, 8416);  // 100 lines of 100 less 99 overlaps of 16
    // 15 lines of 100, the prompt's 8416 and 125 further rows of 100 make 1500 + 8416 + 12500 =
    // 22416, which still fits a signed 16-bit number.
    EXPECT_EQ(layout.dialog_height, 22416);
    ExpectRect(layout, kRowsFrame, {146, 9612, 18258, 12708});
    // The last row starts at 1300 + 8416 + 12500 = 22216 and is 100 high, so it ends exactly at
    // the dialog's bottom edge.
    ExpectRect(layout, CorrectAnswerText(125), {14400, 22216, 4000, 100});
}

// For any inputs in range the controls stay inside the dialog, the frames at most their
// margin outside it, and no size is negative.
TEST(PanelLayoutTest, ControlsStayInsideTheDialog) {
    std::vector<PanelLayoutInputs> inputs;
    // The lists mix zeros, small odd sizes where divisions truncate, and the upper limits.
    // Together they give 2 × 4 × 5 × 3 × 4 × 4 × 4 = 7680 inputs.
    for (std::int16_t mode : {1, 2}) {
        for (std::int16_t W : {0, 1, 7, 50}) {
            for (std::int16_t H : {0, 1, 5, 16, 100}) {
                for (std::int16_t F : {0, 9, 200}) {
                    for (std::int16_t P : {0, 30, 57, 300}) {
                        for (std::int16_t PL : {0, 1, 3, 100}) {
                            for (std::int16_t n : {0, 1, 4, 126}) {
                                // Filled by position, in the order the fields of PanelLayoutInputs
                                // are declared. The values have the same type, so two swapped ones
                                // would compile and quietly test something else.
                                inputs.push_back({W, H, mode, PL, P, 12, F, n});
                            }
                        }
                    }
                }
            }
        }
    }
    for (const PanelLayoutInputs& in : inputs) {
        const PanelLayout layout = ComputePanelLayout(in);
        auto inside = [&](const PanelRect& r, int margin) {
            return r.w >= 0 && r.h >= 0 && r.x >= -margin && r.y >= -margin &&
                   r.x + r.w <= layout.dialog_width + margin &&
                   r.y + r.h <= layout.dialog_height + margin;
        };
        std::vector<PanelControlRect> outside;
        for (const auto& c : layout.statics) {
            if (!inside(c.rect, 0)) {
                outside.push_back(c);
            }
        }
        for (const auto& c : layout.frames) {
            // Frames may stick out by their 4-pixel margin. With a cell width of 0, for example,
            // the content starts at 0 and its frame at −4.
            if (!inside(c.rect, 4)) {
                outside.push_back(c);
            }
        }
        if (layout.single_answer_edit && !inside(*layout.single_answer_edit, 0)) {
            outside.push_back({kSingleAnswerEdit, *layout.single_answer_edit});
        }
        if (!outside.empty()) {
            const PanelRect& r = outside.front().rect;
            // FAIL leaves the test at the first bad input and names one control, so a broken
            // formula gives one readable message with all its inputs instead of thousands.
            FAIL() << "mode " << in.DisplayMode << " W " << in.HorizontalDimension << " H "
                   << in.VerticalDimension << " F " << in.MaxLabelLen << " P " << in.PromptCapacity
                   << " PL " << in.PromptLines << " n " << in.AnswerColumnCount << ": control "
                   << outside.front().id << " at " << r.x << ", " << r.y << ", " << r.w << " x "
                   << r.h << " in a dialog of " << layout.dialog_width << " x "
                   << layout.dialog_height;
        }
    }
}

}  // namespace
}  // namespace ardevo
