/*
 * Checks a modal dialog that edits two global settings, HorizontalDimension and VerticalDimension,
 * with a pair of upright sliders and a text beside each. A test sets the globals, then Run queues
 * an action on the fake platform and executes the dialog; the action inspects or moves the sliders
 * and returns the result code the dialog ends with. The sliders hold the settings negated, so the
 * checks on them expect negative numbers while the texts show positive ones. Result 1 writes the
 * thumbs back to the globals, and 0 and 2 leave them alone.
 */
#include "dialogs/dimensione_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "dialogs/shell_look.h"
#include "engine/program_state.h"
#include "tests/support/fake_platform.h"
#include "tests/support/pictures.h"

namespace ardevo {
namespace {

using testing::FakePlatform;

class DimensioneDialogTest : public ::testing::Test {
protected:
    // The settings and ShellLook are globals that outlive a test, so they are put back here;
    // otherwise the slider shifts set by one test would move the geometry another one expects.
    void SetUp() override {
        Dialogs = &platform;
        HorizontalDimension = 8;
        VerticalDimension = 16;
        ShellLook = {};
    }
    // The fake is a member and dies with the fixture, so the global pointer to it must not outlast
    // the test.
    void TearDown() override { Dialogs = nullptr; }

    // Runs the dialog; `act` sees it open and returns how it ends.
    int Run(std::function<int(DimensioneDialog&)> act) {
        DimensioneDialog dialog(nullptr, 3);
        // Queued before Execute, which blocks until the dialog ends. The lambda holds `act` by
        // reference, so it has to run before Run returns, and the unchecked cast relies on this
        // being the dialog shown.
        platform.dialogs.push_back(
            [&](QDialog& d) { return act(static_cast<DimensioneDialog&>(d)); });
        return dialog.Execute();
    }

    FakePlatform platform;
};

TEST_F(DimensioneDialogTest, OpensWithTheSettingsOnTextsAndThumbs) {
    Run([](DimensioneDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modifier Dimensions");
        EXPECT_EQ(d.HorizontalText->text(), "8");
        EXPECT_EQ(d.VerticalText->text(), "16");
        EXPECT_EQ(d.HorizontalSlider->accessibleName(), QStringLiteral("Dimension horizontale"));
        EXPECT_EQ(d.VerticalSlider->accessibleName(), QStringLiteral("Dimension verticale"));
        // A setting of 8 is held as -8, so the range 1 to 50 becomes -50 to -1.
        EXPECT_EQ(d.HorizontalSlider->value(), -8);
        EXPECT_EQ(d.VerticalSlider->value(), -16);
        EXPECT_EQ(d.HorizontalSlider->minimum(), -50);
        EXPECT_EQ(d.HorizontalSlider->maximum(), -1);
        EXPECT_EQ(d.HorizontalSlider->tickInterval(), 5);
        EXPECT_EQ(d.VerticalSlider->minimum(), -100);
        EXPECT_EQ(d.VerticalSlider->maximum(), -1);
        EXPECT_EQ(d.VerticalSlider->tickInterval(), 10);
        // The minimum is drawn at the top: the largest value is up.
        EXPECT_TRUE(d.HorizontalSlider->invertedAppearance());
        EXPECT_EQ(d.HorizontalSlider->orientation(), Qt::Vertical);
        EXPECT_EQ(d.HorizontalSlider->geometry(), QRect(30, 40, 32, 140));
        EXPECT_EQ(d.VerticalSlider->geometry(), QRect(125, 40, 32, 140));
        EXPECT_TRUE(testing::SavePicture(d, "dimensione_dialog"));
        return 2;
    });
}

TEST_F(DimensioneDialogTest, NewerShellLookShiftsTheSliders) {
    ShellLook.HorizontalSliderShift = 7;
    ShellLook.VerticalSliderShift = 21;
    Run([](DimensioneDialog& d) {
        // The shift is subtracted from the usual left edge: 30 - 7 = 23, and 125 - 21 = 104 below.
        EXPECT_EQ(d.HorizontalSlider->x(), 23);
        EXPECT_EQ(d.VerticalSlider->x(), 104);
        return 2;
    });
}

TEST_F(DimensioneDialogTest, ThumbsAtTopAndBottomShowTheEndsOfTheRanges) {
    struct Case {
        bool horizontal;
        bool top;
        const char* shown;
    };
    for (const Case c : {Case{true, true, "50"}, Case{true, false, "1"}, Case{false, true, "100"},
                         Case{false, false, "1"}}) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "vertical ") +
                     (c.top ? "top" : "bottom"));
        Run([&](DimensioneDialog& d) {
            QSlider* slider = c.horizontal ? d.HorizontalSlider : d.VerticalSlider;
            QLabel* text = c.horizontal ? d.HorizontalText : d.VerticalText;
            // Top means the slider's minimum: -50 there shows as "50", and the maximum, -1, shows
            // as "1".
            slider->setValue(c.top ? slider->minimum() : slider->maximum());
            EXPECT_EQ(text->text(), c.shown);
            // Nothing is applied while the dialog is open.
            EXPECT_EQ(HorizontalDimension, 8);
            EXPECT_EQ(VerticalDimension, 16);
            return 2;
        });
    }
}

TEST_F(DimensioneDialogTest, ArrowKeysMoveTheThumbTheWayTheyPoint) {
    Run([](DimensioneDialog& d) {
        d.HorizontalSlider->setFocus();
        // Up has to lower the held value, -8 to -9, for the text to rise to 9; the two Downs then
        // take it to -7.
        QTest::keyClick(d.HorizontalSlider, Qt::Key_Up);
        EXPECT_EQ(d.HorizontalText->text(), "9");
        QTest::keyClick(d.HorizontalSlider, Qt::Key_Down);
        QTest::keyClick(d.HorizontalSlider, Qt::Key_Down);
        EXPECT_EQ(d.HorizontalText->text(), "7");
        return 2;
    });
}

TEST_F(DimensioneDialogTest, OkAppliesTheThumbsAndCancelLeavesTheSettings) {
    struct Case {
        const char* name;
        int result;
        bool move;
        std::int16_t horizontal, vertical;
    };
    for (const Case c :
         {Case{"ok after moves", 1, true, 12, 30}, Case{"ok without moves", 1, false, 8, 16},
          Case{"cancel after moves", 2, true, 8, 16}, Case{"escape after moves", 0, true, 8, 16}}) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because the first one stores 12 and 30 and the later ones expect to
        // start from 8 and 16.
        HorizontalDimension = 8;
        VerticalDimension = 16;
        const int result = Run([&](DimensioneDialog& d) {
            if (c.move) {
                d.HorizontalSlider->setValue(-12);
                d.VerticalSlider->setValue(-30);
            }
            return c.result;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(HorizontalDimension, c.horizontal);
        EXPECT_EQ(VerticalDimension, c.vertical);
    }
}

TEST_F(DimensioneDialogTest, SettingsOutsideTheRangesShowAsTheyAreAndOkStoresTheThumbs) {
    struct Case {
        std::int16_t horizontal, vertical;
        std::int16_t storedHorizontal, storedVertical;
    };
    // 0 is the setting before any configuration was read.
    for (const Case c : {Case{0, 0, 1, 1}, Case{200, -3, 50, 1}, Case{51, 101, 50, 100}}) {
        SCOPED_TRACE(c.horizontal);
        HorizontalDimension = c.horizontal;
        VerticalDimension = c.vertical;
        Run([&](DimensioneDialog& d) {
            // The text shows the setting unclamped while the slider clamps it, so the two differ:
            // 200 reads "200", but -200 is held at -50 and OK stores 50. Likewise -3 becomes 3, is
            // held at -1 and is stored as 1.
            EXPECT_EQ(d.HorizontalText->text(), QString::number(c.horizontal));
            EXPECT_EQ(d.VerticalText->text(), QString::number(c.vertical));
            EXPECT_EQ(d.HorizontalSlider->value(), -c.storedHorizontal);
            EXPECT_EQ(d.VerticalSlider->value(), -c.storedVertical);
            return 1;
        });
        EXPECT_EQ(HorizontalDimension, c.storedHorizontal);
        EXPECT_EQ(VerticalDimension, c.storedVertical);
    }
}

}  // namespace
}  // namespace ardevo
