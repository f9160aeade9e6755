/*
 * Tests the change-level dialog through the running program: each test starts it on a small quiz,
 * sends the change-level command and lets a callback act on the open dialog and choose its result.
 * The checks compare the dialog's texts, the session and the quiz's index file, since a move of
 * the slider takes effect in all three while the dialog is still open. They also cover how the
 * dialog ends, a quiz with a single level and a start without a quiz.
 */
#include "dialogs/cambia_livello_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "dialogs/shell_look.h"
#include "tests/support/pictures.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

using testing::QuizFixture;
using testing::ReadBytes;

// The level is a 16-bit number with its low byte first, at offsets 2 and 3: the bytes 5, 0 read as
// 5.
std::int16_t StoredInitialLevel(const std::filesystem::path& index) {
    const Bytes bytes = ReadBytes(index);
    return static_cast<std::int16_t>(bytes.at(2) | bytes.at(3) << 8);
}

// The texts of the dialog, as a person reads them.
struct Shown {
    QString level, upTo, ofLevel, maxLevel, total;
};
// The order must follow the fields of Shown: they all have the same type, so a swap would still
// compile.
Shown Texts(const CambiaLivelloDialog& d) {
    return {d.ChosenLevelText->text(), d.UpToLevelText->text(), d.LevelItemsText->text(),
            d.MaxLevelText->text(), d.TotalItemsText->text()};
}

class CambiaLivelloDialogTest : public testing::ProgramTest {
protected:
    std::filesystem::path IndexFile() const { return folder.path() / "TEST.INT"; }

    // Command 107; `act` sees the dialog open and returns how it ends.
    void ChangeLevel(std::function<int(CambiaLivelloDialog&)> act) {
        // The callback is queued before the command runs, because the command returns only once
        // the dialog has ended. The cast relies on this command opening no other kind of dialog. A
        // callback still in the queue afterwards means that none opened.
        platform.dialogs.push_back(
            [act](QDialog& d) { return act(static_cast<CambiaLivelloDialog&>(d)); });
        dialog->CmChangeLevel();
        EXPECT_TRUE(platform.dialogs.empty()) << "no dialog opened";
    }

    // Checks the session and the file along with the texts, so it also proves that a level is
    // stored at once and not only on Ok.
    void ExpectLevelShown(const CambiaLivelloDialog& d, int level) {
        const Shown s = Texts(d);
        EXPECT_EQ(s.level, QString::number(level));
        EXPECT_EQ(s.ofLevel, QString::number(QuizFixture::ItemsOfLevel(level)));
        EXPECT_EQ(s.upTo, QString::number(fixture.ItemsUpTo(level)));
        EXPECT_EQ(s.maxLevel, QString::number(fixture.levels));
        // The total is the count of items up to the last level.
        EXPECT_EQ(s.total, QString::number(fixture.ItemsUpTo(fixture.levels)));
        EXPECT_EQ(Session->Level, level);
        EXPECT_EQ(StoredInitialLevel(IndexFile()), level);
    }

    QuizFixture fixture;
};

TEST_F(CambiaLivelloDialogTest, OpensAtTheCurrentLevelWithItsCounts) {
    StartDialogOn(fixture);
    ASSERT_EQ(Session->Level, 3);
    ChangeLevel([&](CambiaLivelloDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Changer le Niveau");
        ExpectLevelShown(d, 3);
        EXPECT_EQ(d.LevelSlider->accessibleName(), QStringLiteral("Niveau"));
        // The slider holds negated levels: 17 levels give the range -17 to -1, and level 3 is the
        // value -3.
        EXPECT_EQ(d.LevelSlider->minimum(), -17);
        EXPECT_EQ(d.LevelSlider->maximum(), -1);
        EXPECT_EQ(d.LevelSlider->value(), -3);
        EXPECT_EQ(d.LevelSlider->tickInterval(), 1);
        EXPECT_TRUE(d.LevelSlider->invertedAppearance());
        EXPECT_EQ(d.LevelSlider->geometry(), QRect(30, 35, 32, 140));
        EXPECT_TRUE(testing::SavePicture(d, "cambia_livello_dialog"));
        return 2;
    });
}

TEST_F(CambiaLivelloDialogTest, ThumbAtTheTopShowsTheHighestLevelAndAtTheBottomLevelOne) {
    StartDialogOn(fixture);
    ChangeLevel([&](CambiaLivelloDialog& d) {
        // The minimum, -17, is the highest level.
        d.LevelSlider->setValue(d.LevelSlider->minimum());
        ExpectLevelShown(d, 17);
        d.LevelSlider->setValue(d.LevelSlider->maximum());
        ExpectLevelShown(d, 1);
        // The keys move the thumb the way they point: up is a higher level.
        d.LevelSlider->setFocus();
        // From -1 the key moves the value to -2, which is level 2.
        QTest::keyClick(d.LevelSlider, Qt::Key_Up);
        ExpectLevelShown(d, 2);
        return 2;
    });
}

TEST_F(CambiaLivelloDialogTest, ANotificationThatKeepsTheLevelWritesNothing) {
    StartDialogOn(fixture);
    ChangeLevel([&](CambiaLivelloDialog& d) {
        Bytes bytes = ReadBytes(IndexFile());
        // Plants a mark in the low byte of the stored level, which was 3. If the handler wrote the
        // level again, the 3 would come back and the comparison would fail.
        bytes[2] = 0x55;
        testing::WriteBytes(IndexFile(), bytes);
        // Called directly, as setting the slider to the value it already has would send no signal.
        d.SliderMoved();
        EXPECT_EQ(ReadBytes(IndexFile()), bytes);
        return 1;
    });
}

// The results are 1 for Ok, 2 for Cancel and 0 for Escape. Every case starts at level 3, and only
// Ok after a move may leave another level behind.
TEST_F(CambiaLivelloDialogTest, OkAndCancelWithAndWithoutMoves) {
    struct Case {
        const char* name;
        int moveTo;  // 0: the thumb stays
        int result;
        int level;  // the initial level afterwards, in the session and in the file
    };
    for (const Case c :
         {Case{"ok after a move", 5, 1, 5}, Case{"ok without a move", 0, 1, 3},
          Case{"cancel without a move", 0, 2, 3}, Case{"cancel after a move", 9, 2, 3},
          Case{"escape after a move", 9, 0, 3}}) {
        SCOPED_TRACE(c.name);
        StartDialogOn(fixture);
        // Read after the start and before the command, so that the comparison at the end sees only
        // what the dialog changed.
        const Bytes before = ReadBytes(IndexFile());
        ChangeLevel([&](CambiaLivelloDialog& d) {
            if (c.moveTo) {
                d.LevelSlider->setValue(-c.moveTo);
                // The moved level is already in the file here, so Cancel and Escape have to put
                // the old one back and not merely skip a save.
                EXPECT_EQ(StoredInitialLevel(IndexFile()), c.moveTo);
            }
            return c.result;
        });
        EXPECT_EQ(Session->InitialLevel, c.level);
        EXPECT_EQ(Session->Level, c.level);
        // The restart: a new series at that level, with no valid score above level 1.
        EXPECT_EQ(QuestionsAsked, 0);
        EXPECT_EQ(ScoreValid, 0);
        // Only the stored initial level differs.
        Bytes after = ReadBytes(IndexFile());
        EXPECT_EQ(StoredInitialLevel(IndexFile()), c.level);
        ASSERT_EQ(after.size(), before.size());
        // Takes the two level bytes out of the comparison, so a change to any other byte of the
        // file fails the test.
        after[2] = before[2];
        after[3] = before[3];
        EXPECT_EQ(after, before);
        // Ends this run before the next case starts. The first case leaves 5 in the file and the
        // next expects 3, so the loop counts on StartDialogOn to set the quiz up afresh.
        dialog.reset();
    }
}

TEST_F(CambiaLivelloDialogTest, ChosenLevelOneGivesAValidScoreAndTheQuizStartsThereNextTime) {
    StartDialogOn(fixture);
    ChangeLevel([](CambiaLivelloDialog& d) {
        d.LevelSlider->setValue(-1);
        return 1;
    });
    // The counterpart of the cases above, which end at level 3 or 5 and have no valid score.
    EXPECT_EQ(ScoreValid, 1);
    dialog.reset();
    // Starts on the same quiz file instead of setting up the fixture again, so the level 1 seen
    // below comes from what the dialog stored.
    StartDialog(quizPath);
    EXPECT_EQ(Session->Level, 1);
    EXPECT_EQ(Session->InitialLevel, 1);
}

TEST_F(CambiaLivelloDialogTest, AOneLevelQuizHasAThumbThatCannotMove) {
    // Both fields are set before the start: the fixture's usual initial level, 3, would lie beyond
    // a single level.
    fixture.levels = 1;
    fixture.initialLevel = 1;
    StartDialogOn(fixture);
    ChangeLevel([&](CambiaLivelloDialog& d) {
        EXPECT_EQ(d.LevelSlider->minimum(), -1);
        EXPECT_EQ(d.LevelSlider->maximum(), -1);
        d.LevelSlider->setFocus();
        // Minimum and maximum are both -1, so neither key can change the value.
        QTest::keyClick(d.LevelSlider, Qt::Key_Up);
        QTest::keyClick(d.LevelSlider, Qt::Key_Down);
        ExpectLevelShown(d, 1);
        return 1;
    });
    EXPECT_EQ(Session->InitialLevel, 1);
}

TEST_F(CambiaLivelloDialogTest, NewerShellLookShiftsTheSlider) {
    StartDialogOn(fixture);
    // The shift is set before the dialog opens and is taken off the usual left edge: 30 - 5 = 25.
    ShellLook.LevelSliderShift = 5;
    ChangeLevel([](CambiaLivelloDialog& d) {
        EXPECT_EQ(d.LevelSlider->x(), 25);
        return 2;
    });
}

TEST_F(CambiaLivelloDialogTest, WithoutAQuizTheCommandDoesNothing) {
    StartDialog({});
    ASSERT_EQ(Session->Loaded, 0);
    // Sent directly and not through ChangeLevel, which would fail when no dialog opens.
    dialog->CmChangeLevel();
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace ardevo
