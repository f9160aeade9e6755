/*
 * Changes the font, the panel's dimensions and the configuration file through the main dialog's
 * commands and checks what follows on screen and on disk. The settings in force are spread over
 * the dialog's FontData and the globals HorizontalDimension, VerticalDimension and SoundOn;
 * CurrentSettings gathers them into one block that can be compared or written. Answers to dialogs,
 * fonts and file names are queued on the platform before the command that uses them. A change of
 * dimensions lays the panel out again, which must not disturb the item being asked, while a
 * cancelled or refused change must leave everything as it was.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <functional>
#include <map>

#include "app/program_windows.h"
#include "dialogs/dimensione_dialog.h"
#include "dialogs/my_edit.h"
#include "files/configuration_block.h"
#include "panel/my_controls.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

using testing::QuizFixture;
using testing::ReadBytes;

// Every child of the main dialog with its rectangle: what a relayout would move.
std::map<const QWidget*, QRect> Rectangles(const QWidget& dialog) {
    // The keys are the widgets' addresses, so two maps compare equal only if the same children are
    // still there, each in its place. The search goes down through nested children, whose
    // rectangles are relative to their own parent.
    std::map<const QWidget*, QRect> rects;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        rects[w] = w->geometry();
    }
    return rects;
}

// Reads the live values through MainDialog, so a dialog must be open. The order of the values is
// that of the block's fields: font, horizontal, vertical, sound.
ConfigurationBlock CurrentSettings() {
    return {MainDialog->FontData, HorizontalDimension, VerticalDimension, SoundOn};
}

class MyDialogSettingsTest : public testing::ProgramTest {
protected:
    QuizFixture fixture;
};

TEST_F(MyDialogSettingsTest, EveryCommandHasItsHandler) {
    // Started without a quiz: the handlers must be there before one is opened.
    StartDialog({});
    for (const int id : {103, 104, 105, 106, 107, 113, 114, 115, 116, 215}) {
        EXPECT_TRUE(dialog->HasHandler(id)) << id;
    }
}

TEST_F(MyDialogSettingsTest, DimensionsOkRelaysThePanelOutAndCancelLeavesIt) {
    StartDialogOn(fixture);
    const QSize before = dialog->size();
    platform.dialogs.push_back([](QDialog& d) {
        auto& dimensions = static_cast<DimensioneDialog&>(d);
        // The sliders hold the negated dimension: -12 stands for 12 and -30 for 30.
        dimensions.HorizontalSlider->setValue(-12);
        dimensions.VerticalSlider->setValue(-30);
        // 2 ends the dialog as Cancel, 1 as OK. The same slider values are set both times, so the
        // result alone makes the difference: first 8 and 16 stay, then 12 and 30 come into force.
        return 2;
    });
    dialog->CmDimensions();
    EXPECT_EQ(HorizontalDimension, 8);
    EXPECT_EQ(VerticalDimension, 16);
    EXPECT_EQ(dialog->size(), before);

    platform.dialogs.push_back([](QDialog& d) {
        auto& dimensions = static_cast<DimensioneDialog&>(d);
        dimensions.HorizontalSlider->setValue(-12);
        dimensions.VerticalSlider->setValue(-30);
        return 1;
    });
    dialog->CmDimensions();
    EXPECT_EQ(HorizontalDimension, 12);
    EXPECT_EQ(VerticalDimension, 30);
    EXPECT_GT(dialog->width(), before.width());
    EXPECT_GT(dialog->height(), before.height());
}

// Display mode 2, the item's last column on display with an answer half typed: a relayout
// keeps the earlier row's given and right answers, the half-typed answer and the column asked.
TEST_F(MyDialogSettingsTest, ARelayoutAtTheLastColumnKeepsTheEarlierRows) {
    fixture.rows = true;
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    // Two ways to the same relayout, both ending at a horizontal dimension of 12, so one set of
    // checks serves for both.
    const Case cases[] = {
        {"dimensions",
         [this] {
             platform.dialogs.push_back([](QDialog& d) {
                 static_cast<DimensioneDialog&>(d).HorizontalSlider->setValue(-12);
                 return 1;
             });
             dialog->CmDimensions();
         }},
        {"configuration file", [this] {
             // A copy of the quiz's own settings with only the width changed, so that nothing but
             // the relayout can alter the panel.
             ConfigurationBlock wide = fixture.configuration;
             wide.horizontalDimension = 12;
             ByteWriter block;
             WriteConfigurationBlock(block, wide);
             testing::WriteBytes(folder.path() / "WIDE.CFG", block.bytes());
             platform.files.push_back(folder.path() / "WIDE.CFG");
             dialog->CmOpenConfiguration();
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDialogOn(fixture);
        ASSERT_EQ(Session->DisplayMode, 2);
        const std::string first = Session->ExpectedAnswer;
        // Answers the first column rightly, which moves the drill to the last one, where
        // AnswerCursor is 0.
        Panel->CurrentAnswerEdit()->setText(QString::fromStdString(first));
        dialog->Command(333);
        ASSERT_EQ(Session->AnswerCursor, 0);
        const std::string last = Session->ExpectedAnswer;
        // The expected answer must begin with "autre" for the "au" typed next to be an unfinished
        // right answer.
        ASSERT_EQ(last.rfind("autre", 0), 0u);
        Panel->CurrentAnswerEdit()->setText("au");
        // Fetches the labels from the panel at each call, so the check still holds if a relayout
        // replaces them; at() throws if the row is gone.
        const auto rowShown = [] {
            return std::pair(Panel->GivenAnswerTexts.at(0)->text().toStdString(),
                             Panel->CorrectAnswerTexts.at(0)->text().toStdString());
        };
        // The first answer was right, so the given and the correct text are the same.
        ASSERT_EQ(rowShown(), std::pair(first, first));
        const QSize size = dialog->size();

        c.command();
        EXPECT_EQ(HorizontalDimension, 12);
        EXPECT_GT(dialog->width(), size.width());
        EXPECT_EQ(rowShown(), std::pair(first, first));
        EXPECT_FALSE(Panel->GivenAnswerTexts.at(0)->isHidden());
        EXPECT_EQ(Panel->CurrentAnswerEdit()->text(), "au");
        EXPECT_EQ(Session->AnswerCursor, 0);
        EXPECT_EQ(Session->ExpectedAnswer, last);
        // The flag must be down again after the relayout, or the answer given below would be taken
        // while a restore still seems under way.
        EXPECT_EQ(RestoringSession, 0);
        EXPECT_TRUE(platform.messages.empty());
        // The item ends as it would have: its last answer, then the next item's first column.
        Panel->CurrentAnswerEdit()->setText(QString::fromStdString(last));
        dialog->Command(333);
        // The last answer completes the item, and the rows are emptied for the next one.
        EXPECT_EQ(rowShown(), std::pair(std::string(), std::string()));
        EXPECT_TRUE(platform.messages.empty());
        dialog.reset();
    }
}

TEST_F(MyDialogSettingsTest, DimensionsOutsideTheDialogsRangesAreClampedWhenRead) {
    // A quiz's block may hold anything; the panel is laid out with what the dialog can set.
    struct Case {
        std::int16_t horizontal, vertical, wantHorizontal, wantVertical;
    };
    // Horizontal runs from 1 to 50 and vertical from 1 to 100. So 999 becomes 50, -5 becomes 1,
    // and the pair 51, 101 becomes 50, 100; the last case shows that the upper limits themselves
    // are kept.
    for (const Case c :
         {Case{0, 0, 1, 1}, Case{999, -5, 50, 1}, Case{51, 101, 50, 100}, Case{50, 100, 50, 100}}) {
        fixture.configuration.horizontalDimension = c.horizontal;
        fixture.configuration.verticalDimension = c.vertical;
        StartDialogOn(fixture);
        EXPECT_EQ(HorizontalDimension, c.wantHorizontal) << c.horizontal;
        EXPECT_EQ(VerticalDimension, c.wantVertical) << c.vertical;
        platform.dialogs.push_back([c](QDialog& d) {
            auto& dimensions = static_cast<DimensioneDialog&>(d);
            EXPECT_EQ(dimensions.HorizontalText->text(), QString::number(c.wantHorizontal));
            EXPECT_EQ(dimensions.HorizontalSlider->value(), -c.wantHorizontal);
            EXPECT_EQ(dimensions.VerticalSlider->value(), -c.wantVertical);
            // OK with no slider moved must store the values the dialog opened with. This would
            // fail at the limits if the sliders' ranges were narrower than the clamping.
            return 1;
        });
        dialog->CmDimensions();
        EXPECT_EQ(HorizontalDimension, c.wantHorizontal);
        EXPECT_EQ(VerticalDimension, c.wantVertical);
    }
}

TEST_F(MyDialogSettingsTest, FontChangesThePanelFontButNoRectangle) {
    StartDialogOn(fixture);
    const auto before = Rectangles(*dialog);
    LogFont chosen = dialog->FontData;
    chosen.lfFaceName = "DejaVu Serif";
    // A negative height in a LogFont is the character height itself, hence the pixel size of 20
    // below; the weight of 700 gives bold.
    chosen.lfHeight = -20;
    chosen.lfWeight = 700;
    platform.fonts.push_back(chosen);
    dialog->CmFont();
    ASSERT_EQ(platform.fontRequests.size(), 1u);
    EXPECT_EQ(platform.fontRequests[0].first, "Choisis la Police");
    // The font dialog is opened on the font in force, not on the one about to be chosen.
    EXPECT_EQ(platform.fontRequests[0].second.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(dialog->FontData, chosen);
    EXPECT_EQ(dialog->PanelFont.family(), "DejaVu Serif");
    EXPECT_EQ(dialog->PanelFont.pixelSize(), 20);
    EXPECT_TRUE(dialog->PanelFont.bold());
    // The dimensions, not the font, decide the layout, so even a larger font moves no child.
    EXPECT_EQ(Rectangles(*dialog), before);
    // The text controls show the new font.
    int inNewFont = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        inNewFont += label->font().family() == "DejaVu Serif" ? 1 : 0;
    }
    // One label is enough, as nothing here requires the new font of every label in the dialog.
    EXPECT_GT(inNewFont, 0);
}

TEST_F(MyDialogSettingsTest, FontCancelledChangesNothing) {
    StartDialogOn(fixture);
    const LogFont before = dialog->FontData;
    const QFont font = dialog->PanelFont;
    // An empty optional is the platform's answer for a cancelled dialog.
    platform.fonts.push_back(std::nullopt);
    dialog->CmFont();
    EXPECT_EQ(dialog->FontData, before);
    EXPECT_EQ(dialog->PanelFont, font);
}

TEST_F(MyDialogSettingsTest, ConfigurationWrittenAndReadBackGivesTheSameSettingsAndCheckMark) {
    for (const std::int16_t sound : {1, 0}) {
        SCOPED_TRACE(sound);
        StartDialogOn(fixture);
        // The dialog starts with the sound on; command 112 turns it over, so it is needed only for
        // the round with sound off.
        if (sound == 0) {
            dialog->Command(112);
        }
        ASSERT_EQ(SoundOn, sound);
        // Set directly, without a relayout, to values the quiz did not bring. Italic and quality
        // are changed too, so that a font field lost on the way to the file or back would show.
        HorizontalDimension = 11;
        VerticalDimension = 23;
        dialog->FontData.lfItalic = 1;
        dialog->FontData.lfQuality = 13;
        const ConfigurationBlock saved = CurrentSettings();

        // A new name: the save dialog must be able to create the file.
        const auto file = folder.path() / "MINE.CFG";
        platform.files.push_back(file);
        dialog->CmSaveConfiguration();
        ASSERT_EQ(platform.fileRequests.size(), 1u);
        const FileDialogRequest& save = platform.fileRequests[0];
        EXPECT_TRUE(save.save);
        EXPECT_FALSE(save.mustExist);
        EXPECT_EQ(save.caption, "Ouvrir un Fichier");
        EXPECT_EQ(save.filter, "Fichiers CFG (*.cfg)|*.cfg|Tous les fichiers (*.*)|*.*|");
        EXPECT_EQ(save.defaultExtension, "cfg");
        ByteWriter expected;
        WriteConfigurationBlock(expected, saved);
        EXPECT_EQ(ReadBytes(file), expected.bytes());

        // Other settings, then the file read back.
        dialog->Command(112);
        HorizontalDimension = 5;
        VerticalDimension = 6;
        dialog->FontData = LogFont{};
        platform.files.push_back(file);
        dialog->CmOpenConfiguration();
        const FileDialogRequest& open = platform.fileRequests[1];
        EXPECT_FALSE(open.save);
        EXPECT_TRUE(open.mustExist);
        EXPECT_EQ(CurrentSettings(), saved);
        EXPECT_EQ(menu.IsChecked(112), sound == 1);
        EXPECT_TRUE(dialog->PanelFont.italic());
        EXPECT_TRUE(platform.messages.empty());
        dialog.reset();
        // The next round reads the requests by index and expects its save at 0.
        platform.fileRequests.clear();
    }
}

// The program holds a face name as UTF-8; a first-format quiz's configuration keeps it in
// Windows-1252, what that lacks transliterated, and reads it back into UTF-8.
TEST_F(MyDialogSettingsTest, AFirstFormatConfigurationKeepsTheFaceInWindows1252) {
    struct Case {
        const char* name;
        std::string face;      // UTF-8, as the font dialog gives it
        std::string stored;    // Windows-1252, as the file keeps it
        std::string readBack;  // UTF-8
    };
    // In Windows-1252 é is 0xE9 and ó is 0xF3. Ł and ź are not in it and become L and z, while the
    // five Cyrillic letters become five question marks; what was replaced does not come back on
    // reading. The literal with \xF3 is split because the d after it is a hexadecimal digit and
    // would be taken into the escape.
    const Case cases[] = {
        {"Accented", "Police élégante", "Police \xE9l\xE9gante", "Police élégante"},
        {"Transliterated", "Łódź Sans",
         "L\xF3"
         "dz Sans",
         "Lódz Sans"},
        {"NoLatinLetter", "Шрифт", "?????", "?????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDialogOn(fixture);
        dialog->FontData.lfFaceName = c.face;
        // The expected block differs from the settings in force only in its face name, already in
        // the bytes the file should hold.
        ConfigurationBlock stored = CurrentSettings();
        stored.font.lfFaceName = c.stored;
        const auto file = folder.path() / (std::string(c.name) + ".CFG");
        platform.files.push_back(file);
        dialog->CmSaveConfiguration();
        ByteWriter expected;
        WriteConfigurationBlock(expected, stored);
        EXPECT_EQ(ReadBytes(file), expected.bytes());

        // Blanked so that the name checked below can come only from the file.
        dialog->FontData = LogFont{};
        platform.files.push_back(file);
        dialog->CmOpenConfiguration();
        EXPECT_EQ(dialog->FontData.lfFaceName, c.readBack);
        dialog.reset();
    }
}

TEST_F(MyDialogSettingsTest, ReadingAConfigurationRelaysThePanelOutKeepingTheAnswer) {
    StartDialogOn(fixture);
    // Changed after the dialog has started, so 14 can reach the panel only through the file
    // written below.
    fixture.configuration.horizontalDimension = 14;
    ByteWriter block;
    WriteConfigurationBlock(block, fixture.configuration);
    const auto file = folder.path() / "WIDE.CFG";
    testing::WriteBytes(file, block.bytes());
    // The pointer is kept across the relayout and read at the end, so the edit control itself must
    // survive, not only its text.
    QLineEdit* answer = Panel->CurrentAnswerEdit();
    ASSERT_NE(answer, nullptr);
    answer->setText("Par");
    const int width = dialog->width();
    platform.files.push_back(file);
    dialog->CmOpenConfiguration();
    EXPECT_EQ(HorizontalDimension, 14);
    EXPECT_GT(dialog->width(), width);
    EXPECT_EQ(answer->text(), "Par");
}

TEST_F(MyDialogSettingsTest, SavingOverAnExistingFileWritesItAnew) {
    StartDialogOn(fixture);
    const auto file = folder.path() / "OLD.CFG";
    testing::WriteBytes(file, Bytes(100, 0x41));
    platform.files.push_back(file);
    dialog->CmSaveConfiguration();
    ByteWriter expected;
    WriteConfigurationBlock(expected, CurrentSettings());
    // The whole file is compared, so old bytes left behind the new block would fail the test.
    EXPECT_EQ(ReadBytes(file), expected.bytes());
}

// In each case one error names the file, and the font, dimensions, sound, check mark and dialog
// size stay as they were.
TEST_F(MyDialogSettingsTest, AFileThatHoldsNoWholeBlockIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::optional<Bytes> content;  // nothing: no such file
    };
    ByteWriter whole;
    // Its values differ from those in force, sound off included. Cut by one byte it is nearly
    // readable, so settings applied before the end was found missing would show up.
    WriteConfigurationBlock(whole, {LogFont{.lfHeight = 30, .lfFaceName = "Courier"}, 40, 50, 0});
    Bytes cut = whole.bytes();
    cut.pop_back();
    const Case cases[] = {{"missing", std::nullopt},
                          {"empty", Bytes{}},
                          {"23 bytes", Bytes(23, 0)},
                          {"no end to the face name", Bytes(40, 'A')},
                          {"one byte short", cut}};
    StartDialogOn(fixture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.path() / "BAD.CFG";
        // The cases share one file name; what the case before wrote must not be read in this one.
        std::filesystem::remove(file);
        if (c.content) {
            testing::WriteBytes(file, *c.content);
        }
        // Taken anew for each case, as the same dialog serves them all.
        const ConfigurationBlock before = CurrentSettings();
        const QSize size = dialog->size();
        platform.messages.clear();
        platform.files.push_back(file);
        dialog->CmOpenConfiguration();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, "Fichier " + file.string() + " non valide");
        EXPECT_EQ(platform.messages[0].caption, "Erreur");
        EXPECT_EQ(CurrentSettings(), before);
        // The sound is on from the start, so a block read in part that turned it off would clear
        // this mark.
        EXPECT_TRUE(menu.IsChecked(112));
        EXPECT_EQ(dialog->size(), size);
    }
}

TEST_F(MyDialogSettingsTest, CancelledFileDialogsChangeNothing) {
    StartDialogOn(fixture);
    const ConfigurationBlock before = CurrentSettings();
    platform.files.push_back(std::nullopt);
    dialog->CmOpenConfiguration();
    platform.files.push_back(std::nullopt);
    dialog->CmSaveConfiguration();
    EXPECT_EQ(CurrentSettings(), before);
    EXPECT_TRUE(platform.messages.empty());
    // The folder must hold the same four entries as before: a cancelled save creates no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4);
}

}  // namespace
}  // namespace ardevo
