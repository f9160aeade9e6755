/*
 * Checks how the font and slider steps of a replay script are read and carried out. Text is parsed
 * into a step, which is then turned into a font or applied to a dialog that has been set up. A
 * refusal comes back as an empty or false result, with its explanation in the `reason` string
 * passed in.
 */
#include "replay/replay_settings_steps.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include "dialogs/dimensione_dialog.h"
#include "engine/program_state.h"
#include "replay/journal.h"

namespace ardevo {
namespace {

TEST(ParseSliderStep, TakesAnIdAndARawPosition) {
    std::string reason;
    const auto step = ParseSliderStep("3003 -12", reason);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->id, 3003);
    EXPECT_EQ(step->position, -12);
    for (const char* bad : {"", "3003", "3003 -12 4", "x -1", "3003 1.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSliderStep(bad, reason));
        EXPECT_FALSE(reason.empty());
    }
}

TEST(ParseFontStep, TakesAFaceWithBlanksAHeightAndTheStyles) {
    struct Case {
        const char* rest;
        const char* face;
        int height;
        bool bold, italic;
    };
    // A face may hold blanks, so the number marks its end: in "DejaVu Sans Mono 20 bold italic"
    // the three words before 20 are the face and the words after it the styles.
    for (const Case c :
         {Case{"DejaVu Sans 16", "DejaVu Sans", 16, false, false},
          Case{"DejaVu Serif 12 bold", "DejaVu Serif", 12, true, false},
          Case{"Mono 9 italic", "Mono", 9, false, true},
          Case{"DejaVu Sans Mono 20 bold italic", "DejaVu Sans Mono", 20, true, true}}) {
        SCOPED_TRACE(c.rest);
        std::string reason;
        const auto step = ParseFontStep(c.rest, reason);
        ASSERT_TRUE(step) << reason;
        EXPECT_EQ(step->face, c.face);
        EXPECT_EQ(step->pixelHeight, c.height);
        EXPECT_EQ(step->bold, c.bold);
        EXPECT_EQ(step->italic, c.italic);
    }
    // Face and height are both required, the height must be above zero, and bold has to come
    // before italic.
    for (const char* bad : {"", "16", "Sans", "Sans 0", "Sans -3", "Sans 12 italic bold"}) {
        SCOPED_TRACE(bad);
        std::string reason;
        EXPECT_FALSE(ParseFontStep(bad, reason));
    }
}

TEST(FontOfStep, ChoosesFaceHeightWeightAndSlantAndKeepsTheRest) {
    // The values 2 to 6 all differ, so a field that was reset or swapped shows in the checks
    // below.
    LogFont initial{-13, 5, 0, 0, 400, 0, 0, 0, 2, 3, 4, 5, 6, "DejaVu Sans"};
    std::string reason;
    const auto font = FontOfStep({"DejaVu Serif", 20, true, true}, initial, reason);
    ASSERT_TRUE(font) << reason;
    EXPECT_EQ(font->lfFaceName, "DejaVu Serif");
    // A negative lfHeight measures the characters rather than the whole cell, so 20 pixels are
    // stored as -20.
    EXPECT_EQ(font->lfHeight, -20);
    EXPECT_EQ(font->lfWeight, 700);
    EXPECT_EQ(font->lfItalic, 1);
    EXPECT_EQ(font->lfCharSet, 2);
    EXPECT_EQ(font->lfPitchAndFamily, 6);
    EXPECT_FALSE(FontOfStep({std::string(32, 'A'), 12, false, false}, initial, reason));
    // A face counts characters in any script: 31 fit, 32 do not.
    EXPECT_TRUE(FontOfStep({"Ｓａｎｓ", 12, false, false}, initial, reason));
    EXPECT_TRUE(FontOfStep({std::string(31, 'A'), 12, false, false}, initial, reason));
    std::string wide;
    for (int i = 0; i < 32; ++i)
        wide += "Ｓ";
    EXPECT_FALSE(FontOfStep({wide, 12, false, false}, initial, reason));
}

TEST(FontJournalLine, ShowsTheOfferedAndTheChosenFont) {
    const Journal journal(stdout, std::filesystem::temp_directory_path());
    LogFont initial;
    initial.lfFaceName = "DejaVu Sans";
    initial.lfHeight = -13;
    LogFont chosen = initial;
    chosen.lfFaceName = "Caractère";
    chosen.lfHeight = -20;
    EXPECT_EQ(FontJournalLine(journal, "Choisis la Police", initial, chosen),
              "font Choisis la Police | DejaVu Sans -13 -> Caractère -20");
    EXPECT_EQ(FontJournalLine(journal, "Choisis la Police", initial, std::nullopt),
              "font Choisis la Police | DejaVu Sans -13 -> cancel");
}

TEST(RunSliderStep, MovesTheNamedSliderOfTheDialogWithinItsRange) {
    // The dialog takes its starting values from these globals, so they are set before it is built.
    HorizontalDimension = 8;
    VerticalDimension = 16;
    DimensioneDialog dialog(nullptr, 3);
    dialog.SetupWindow();
    std::string reason;
    // Slider positions are negative: -100 shows as 100 in the text.
    EXPECT_TRUE(RunSliderStep(dialog, {3004, -100}, reason)) << reason;
    EXPECT_EQ(dialog.VerticalText->text(), "100");
    EXPECT_EQ(dialog.HorizontalText->text(), "8");
    // Position 0 is out of range and 202 is no slider of this dialog; neither refused step moves
    // the slider from -100.
    EXPECT_FALSE(RunSliderStep(dialog, {3004, 0}, reason));
    EXPECT_NE(reason.find("-100"), std::string::npos);
    EXPECT_FALSE(RunSliderStep(dialog, {202, -1}, reason));
    EXPECT_EQ(dialog.VerticalSlider->value(), -100);
}

}  // namespace
}  // namespace ardevo
