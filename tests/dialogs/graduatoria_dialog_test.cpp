/*
 * Opens the ranking dialog on small hand-made lists and reads back what it shows, either as text
 * through TableRows or as placed labels found by object name. Row 0 holds the headers, so a dialog
 * asked for n rows reports n + 1, and the entry at index i shows in row i + 1. First-format
 * entries carry code page 850 bytes and second-format ones UTF-8; both arrive through QuizRanking.
 * The last test uses the other constructor, which takes its list from the global Session, so that
 * pointer has to be set before the dialog is built.
 */
#include "dialogs/graduatoria_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dialogs/qt_text.h"
#include "dialogs/template_widgets.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "resources/dialog_templates.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;

// The name and comment must already be code page 850 bytes, since nothing is converted here.
// MakeRankingField fits them to the fixed field sizes, so a text that is too long loses its end.
RankingEntry Entry(std::string_view oemName, std::int16_t level, std::int16_t score,
                   RankingDate date, std::string_view oemComment) {
    RankingEntry e;
    e.score = {level, score};
    e.name = MakeRankingField<RankingNameSize>(oemName);
    e.date = date;
    e.comment = MakeRankingField<RankingCommentSize>(oemComment);
    return e;
}

// Turns a row into UTF-8 strings so that the expected cells can be written as plain literals and a
// mismatch prints readable text.
std::vector<std::string> Utf8Row(const std::vector<QString>& row) {
    std::vector<std::string> texts;
    for (const auto& cell : row)
        texts.push_back(FromQString(cell));
    return texts;
}

class GraduatoriaDialogTest : public ::testing::Test {};

TEST_F(GraduatoriaDialogTest, RowsShowEachEntryUnderTheHeaders) {
    // The comment literal is cut after \x87 because a hex escape swallows the hex digits that
    // follow it, and the a of "ais" is one. The last comment has 19 characters and is expected
    // back with 18, which pins where the field cuts.
    const std::vector<RankingEntry> entries = {
        // 0x82 is é and 0x87 is ç in code page 850, as the ranking file stores them.
        Entry("Andr\x82", 3, 7, MakeRankingDate(5, 3, 1995),
              "Fran\x87"
              "ais"),
        // A year byte of 15 is 1995.
        Entry("Bea", 1, 0, RankingDate{1, 12, 15}, ""),
        Entry("Zo\x89", -2, 12, MakeRankingDate(31, 1, 2024), "vingt caracteres pl"),
    };
    GraduatoriaDialog dialog(nullptr, QuizRanking(entries), 3);
    const auto rows = dialog.TableRows();
    ASSERT_EQ(rows.size(), 4u);
    // The blanks before Date belong to the header text and are compared too.
    EXPECT_EQ(Utf8Row(rows[0]),
              (std::vector<std::string>{"Nom", "Niveau", "Score", "    Date", "Commentaire"}));
    EXPECT_EQ(Utf8Row(rows[1]),
              (std::vector<std::string>{"André", "3", "7", "05/03/1995", "Français"}));
    EXPECT_EQ(Utf8Row(rows[2]), (std::vector<std::string>{"Bea", "1", "0", "01/12/1995", ""}));
    EXPECT_EQ(Utf8Row(rows[3]),
              (std::vector<std::string>{"Zoë", "-2", "12", "31/01/2024", "vingt caracteres p"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rang"));
}

// A second-format list keeps its names and comments in UTF-8: they show as they are, in any
// script.
TEST_F(GraduatoriaDialogTest, ASecondFormatListShowsItsTextsInTheirScript) {
    UnicodeRankingEntry e;
    e.score = {2, 7};
    e.name = MakeUnicodeRankingField<UnicodeRankingNameSize>("Борис Пастернак");
    e.date = MakeRankingDate(21, 12, 2026);
    e.comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>("心 水 ماء");
    // The element type deduced for the vector picks the second format, so no flag is passed for
    // it.
    GraduatoriaDialog dialog(nullptr, QuizRanking(std::vector{e}), 2);
    const auto rows = dialog.TableRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Utf8Row(rows[1]),
              (std::vector<std::string>{"Борис Пастернак", "2", "7", "21/12/2026", "心 水 ماء"}));
    // One entry in a dialog of two rows: the second row still exists, with five empty cells.
    EXPECT_EQ(Utf8Row(rows[2]), (std::vector<std::string>(5, "")));
}

TEST_F(GraduatoriaDialogTest, CellsSitAtTwentyPixelStepsWhateverTheLength) {
    const std::vector<RankingEntry> entries(30, Entry("x", 1, 1, {1, 1, 0}, ""));
    GraduatoriaDialog dialog(nullptr, QuizRanking(entries), 30);
    // Pixel values, not dialog units. Neighbouring cells may overlap: the second starts at 220 and
    // is 80 wide, so it runs to 300 while the third starts at 275.
    const int xs[] = {10, 220, 275, 330, 420};
    const int widths[] = {210, 80, 40, 120, 190};
    // The header, the first entry and the last one. Their tops are 20 × (r + 1), that is 20, 40
    // and 620, so a step that drifted would show at row 30.
    for (const int r : {0, 1, 30}) {
        for (int c = 0; c < GraduatoriaDialog::kColumnCount; ++c) {
            const auto* cell =
                dialog.findChild<QLabel*>(QStringLiteral("ranking-%1-%2").arg(r).arg(c));
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->geometry(), QRect(xs[c], 20 * (r + 1), widths[c], 20)) << r << "," << c;
        }
    }
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("ranking-31-0")), nullptr);
}

TEST_F(GraduatoriaDialogTest, RowsPastTheEntriesStayEmpty) {
    GraduatoriaDialog dialog(nullptr, QuizRanking(std::vector{Entry("Ana", 2, 4, {1, 1, 0}, "")}),
                             3);
    const auto rows = dialog.TableRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Utf8Row(rows[3]), (std::vector<std::string>(5, "")));
}

TEST_F(GraduatoriaDialogTest, TemplateFourInTheDialogsFont) {
    GraduatoriaDialog dialog(nullptr, QuizRanking(), 0);
    // A horizontal dialog unit is a quarter of bx and a vertical one an eighth of by, so the units
    // must come from the font the dialog really uses. With a base of 6 × 13, 429 × 199 units give
    // 643 × 323 pixels, as integer division drops the fraction.
    const DialogBaseUnits units = DialogBaseUnitsOf(dialog.font());
    ASSERT_GT(units.bx, 0);
    EXPECT_EQ(dialog.size(), QSize(429 * units.bx / 4, 199 * units.by / 8));
    const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("control-1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(),
              QRect(373 * units.bx / 4, 181 * units.by / 8, 36 * units.bx / 4, 15 * units.by / 8));
    // The dialog units follow the font: a wider font gives a wider dialog.
    const DialogBaseUnits wide = DialogBaseUnitsOf(QFont(QStringLiteral("DejaVu Sans"), 20));
    EXPECT_GT(wide.bx, units.bx);
    // By hand: 4 × 6 / 4 = 6, 10 × 13 / 8 = 16, 420 × 6 / 4 = 630 and 166 × 13 / 8 = 269, the last
    // one cut down from 269.75.
    EXPECT_EQ(DialogUnitsToPixels(4, 10, 420, 166, {6, 13}), QRect(6, 16, 630, 269));
}

// The cells keep their pixel places whatever the font, so in a narrower dialog font (base
// units 6 × 13) the comment cells of a long list run over the Ok button. A click there must
// still reach the button.
TEST_F(GraduatoriaDialogTest, CellsOverTheOkButtonLetItsClicksThrough) {
    // A substitution holds for the whole process. It must be in place while the dialog is built
    // and go away afterwards, or later tests would measure their fonts with it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QStringLiteral("DejaVu Sans Condensed"));
    {
        const std::vector<RankingEntry> entries(20, Entry("x", 1, 1, {1, 1, 0}, "commentaire"));
        GraduatoriaDialog dialog(nullptr, QuizRanking(entries), 20);
        QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
        const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("control-1"));
        ASSERT_NE(ok, nullptr);
        int covered = 0;
        for (const auto* cell : dialog.findChildren<QLabel*>()) {
            const QRect over = cell->geometry().intersected(ok->geometry());
            if (over.isEmpty())
                continue;
            ++covered;
            // childAt passes over widgets that are transparent to the mouse, so it names the
            // widget a click at that point would reach.
            EXPECT_EQ(dialog.childAt(over.center()), ok) << cell->objectName().toStdString();
        }
        // Without a cell over the button this test would show nothing.
        ASSERT_GT(covered, 0) << "bx " << DialogBaseUnitsOf(dialog.font()).bx;
    }
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
}

TEST_F(GraduatoriaDialogTest, DateCellsNeverExceedTenCharacters) {
    EXPECT_EQ(GraduatoriaDialog::DateText({5, 3, 15}), "05/03/1995");
    // The year is 1980 plus the signed byte: 15 gives 1995, and 0x80 is -128, which gives 1852.
    EXPECT_EQ(GraduatoriaDialog::DateText({1, 1, 0x80}), "01/01/1852");  // the byte is signed
    // Written out in full this would be 255/255/1979, twelve characters, so the text has to be cut
    // to fit.
    EXPECT_LE(GraduatoriaDialog::DateText({255, 255, 0xFF}).size(), 10u);
}

// The session's own list: a quiz copied from the built samples, whose ranking file the load
// creates from the index file.
TEST_F(GraduatoriaDialogTest, AFreshRankingListFromTheSession) {
    const fs::path samples = fs::path(ARDEVO_BINARY_DIR) / "samples";
    const fs::path quiz = samples / "italien.INW";
    if (!fs::exists(quiz))
        GTEST_SKIP() << "the samples are not built";
    std::random_device rd;
    // Two random numbers keep runs at the same time out of each other's directory. The copy is
    // needed because loading the quiz writes a ranking file next to it.
    const fs::path dir = fs::temp_directory_path() /
                         ("ardevo-graduatoria-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    for (const auto& file : fs::directory_iterator(samples)) {
        if (file.is_regular_file() && file.path().stem() == "italien") {
            fs::copy_file(file.path(), dir / file.path().filename());
        }
    }
    // With a ranking file left over from the samples, the load would have no reason to create a
    // fresh one.
    fs::remove(dir / "italien.SCO");
    {
        GestoreFile session(dir / "italien.INW");
        ASSERT_EQ(session.Loaded, 1);
        Session = &session;
        GraduatoriaDialog dialog(nullptr);
        // Cleared before the rows are read, so the dialog has to answer TableRows from what its
        // constructor took. It also keeps the global from pointing at a local object after the
        // block.
        Session = nullptr;
        const auto rows = dialog.TableRows();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(session.RankingLength) + 1);
        ASSERT_GE(rows.size(), 2u);
        const auto& entries = session.RankingEntries();
        for (std::size_t r = 1; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            // Row r shows entry r - 1, whose stored bytes go through the same code page conversion
            // as in the dialog.
            EXPECT_EQ(rows[r][0], ToQString(OemToUtf8(RankingFieldText(entries[r - 1].name))));
            EXPECT_EQ(rows[r][3], rows[1][3]);  // one date for every entry
            EXPECT_TRUE(rows[r][4].isEmpty());
        }
    }
    std::error_code ec;
    // The block above has closed the session by now. The error_code form reports a failed removal
    // there instead of throwing.
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace ardevo
