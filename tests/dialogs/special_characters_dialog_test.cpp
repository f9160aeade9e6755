/*
 * Checks the help text on typing special characters, the grid it is laid out in and the dialog
 * that shows it. The first test pins the text by bytes, lines and tabs, the next ones lay out that
 * text and two small ones, and the fixture's tests build the real dialog. The grid test and the
 * dialog test both sort entries by the part before the hyphen, with F11 split in two, so a change
 * to the columns touches both.
 */
#include "dialogs/special_characters_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>

#include "files/code_page.h"
#include "tests/support/pictures.h"

namespace ardevo {
namespace {

// "CTRL-Y Ÿ" gives "CTRL", and an entry without a hyphen comes back whole. The result is a view
// into the entry, so it lives no longer than that text.
std::string_view KeyOf(std::string_view entry) {
    return entry.substr(0, entry.find('-'));
}

TEST(SpecialCharactersText, IsUtf8WithItsLinesAndTabs) {
    const std::string& text = SpecialCharactersText();
    // The length is in bytes: 36 characters, three of them accented letters of two bytes in UTF-8,
    // make 39.
    EXPECT_EQ(text.substr(0, 39), "Pour écrire les caractères spéciaux:");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 65);
    EXPECT_EQ(text.size(), 522u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("CTRL-Y Ÿ\n"), std::string::npos);
    EXPECT_NE(text.find("F11-? ¿"), std::string::npos);
}

TEST(LayOutTabbedText, PutsEveryEntryUnderTheColumnOfItsKey) {
    const TextGrid grid = LayOutTabbedText(SpecialCharactersText());
    // The fourteenth line break ends the text and opens no row of its own.
    EXPECT_EQ(grid.rows, 14);
    ASSERT_EQ(grid.columns, 5);
    const std::string vowels = "aeiouAEIOU";
    int entries = 0;
    for (const TextGridCell& cell : grid.cells) {
        SCOPED_TRACE(cell.text);
        if (cell.row == 0) {
            EXPECT_EQ(cell.column, 0);
            EXPECT_EQ(cell.columnSpan, 5);
            continue;
        }
        ++entries;
        EXPECT_EQ(cell.columnSpan, 1);
        const std::string_view key = KeyOf(cell.text);
        // An entry whose key is not listed below keeps -1 and fails the comparison.
        int column = -1;
        if (key == "CTRL") {
            column = 0;
        } else if (key == "F10") {
            column = 1;
        } else if (key == "F11") {
            // The accented vowels, then the other letters and signs.
            column = vowels.find(cell.text[4]) != std::string::npos ? 2 : 3;
        } else if (key == "F12") {
            column = 4;
        }
        EXPECT_EQ(cell.column, column);
    }
    // The entries of the five columns from left to right, 49 in all; the title makes them the 50
    // labels of the dialog.
    EXPECT_EQ(entries, 12 + 10 + 10 + 7 + 10);
}

TEST(LayOutTabbedText, KeepsEmptyLinesAndDropsTheLastBreak) {
    // The empty line takes row 1 but gives no cell, so "A-1" is cell 1 in row 2. "B-3" stands
    // first on its line and still goes to column 1, where "B-2" put its key.
    const TextGrid grid = LayOutTabbedText("Titre\n\nA-1\tB-2\nB-3\n");
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.columns, 2);
    ASSERT_EQ(grid.cells.size(), 4u);
    EXPECT_EQ(grid.cells[0].columnSpan, 2);
    EXPECT_EQ(grid.cells[1].row, 2);
    EXPECT_EQ(grid.cells[3].row, 3);
    EXPECT_EQ(grid.cells[3].column, 1);
}

TEST(LayOutTabbedText, AnEntryWithoutAColumnTakesTheNextOne) {
    const TextGrid grid = LayOutTabbedText("A-1\tB-2\tC-3\nX\tY\n\t\tlast\n");
    ASSERT_EQ(grid.cells.size(), 6u);
    EXPECT_EQ(grid.cells[3].column, 0);
    EXPECT_EQ(grid.cells[4].column, 1);
    // A line of one entry that names no column spans the row.
    EXPECT_EQ(grid.cells[5].columnSpan, 3);
}

class SpecialCharactersDialogTest : public ::testing::Test {
protected:
    std::vector<QLabel*> Entries(SpecialCharactersDialog& dialog) {
        std::vector<QLabel*> labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                labels.push_back(label);
            }
        }
        return labels;
    }
};

TEST_F(SpecialCharactersDialogTest, EntriesOfAColumnLineUpAndStayInsideTheFrame) {
    SpecialCharactersDialog dialog(nullptr);
    // Not shown yet: the entries have their places from construction on.
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Caractères spéciaux"));
    std::map<QString, int> leftOfKey;
    QFrame* frame = nullptr;
    // QLabel derives from QFrame, so the search finds labels too and the cast sorts them out.
    for (QFrame* f : dialog.findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel*>(f)) {
            frame = f;
        }
    }
    ASSERT_NE(frame, nullptr);
    const auto labels = Entries(dialog);
    EXPECT_EQ(labels.size(), 50u);
    for (QLabel* label : labels) {
        const QString text = label->text();
        SCOPED_TRACE(text.toStdString());
        // The frame's geometry is in the dialog's coordinates, so the label is mapped there before
        // the two are compared.
        const QRect inDialog(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(frame->geometry().contains(inDialog));
        EXPECT_GE(label->width(), label->sizeHint().width());
        if (!text.contains('-')) {
            continue;
        }
        QString key = text.section('-', 0, 0);
        if (key == "F11") {
            key += QString("aeiouAEIOU").contains(text[4]) ? "v" : "s";
        }
        // The first label of a key records its left edge; emplace leaves that edge alone for the
        // later ones, which must match it.
        const auto [it, first] = leftOfKey.emplace(key, inDialog.left());
        EXPECT_EQ(inDialog.left(), it->second);
    }
    EXPECT_EQ(leftOfKey.size(), 5u);
    EXPECT_TRUE(testing::SavePicture(dialog, "special_characters_dialog"));
}

TEST_F(SpecialCharactersDialogTest, OkAndEscapeCloseIt) {
    {
        SpecialCharactersDialog dialog(nullptr);
        dialog.show();
        auto* ok = dialog.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "Ok");
        EXPECT_TRUE(ok->isDefault());
        ok->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
    }
    {
        SpecialCharactersDialog dialog(nullptr);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace ardevo
