/*
 * Checks a quiz document and its table model without a window: edits are made by calls on either
 * of them, and their effect is read back from the document's source, the model's cells and the
 * undo stack. The document starts as the small quiz of six rows, whose text is kept for
 * comparison. Several tests end by walking the undo stack down to that text and up again, so an
 * edit that restores too little shows as a difference. Grid column 0 is the level, so fields[n]
 * stands in column n + 1.
 */
#include "editor/quiz_document.h"

#include <gtest/gtest.h>

#include "editor/items_table_model.h"
#include "tests/editor/editor_fixture.h"

namespace ardevo {
namespace {

using testing::Column;
using testing::Levels;
using testing::SmallQuiz;
using testing::SourceText;

class QuizDocumentTest : public ::testing::Test {
protected:
    // The document is declared before the model reference, since members are initialised in this
    // order and the model is taken from the document.
    QuizDocument document{SmallQuiz()};
    const std::string original = SourceText(SmallQuiz());
    ItemsTableModel& model = document.Items();

    std::string Now() const { return SourceText(document.Source()); }
    // Undoes every step, checks the source is the original, redoes them all and checks it is
    // `edited` again.
    void UndoAllAndRedo(const std::string& edited) {
        while (document.UndoStack().canUndo())
            document.UndoStack().undo();
        EXPECT_EQ(Now(), original);
        EXPECT_FALSE(document.IsModified());
        while (document.UndoStack().canRedo())
            document.UndoStack().redo();
        EXPECT_EQ(Now(), edited);
    }
};

TEST_F(QuizDocumentTest, GridShowsLevelThenFieldsUnderTheirRoles) {
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Niveau");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Question");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Réponse");
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "3");
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "l'élan");

    // In display mode 2 the answers are headed by their labels.
    QuizSource labelled = document.Source();
    labelled.displayMode = 2;
    // Columns count fields from 1. Asking field 3 of a quiz of two fields widens the grid to the
    // level plus three.
    labelled.columns = {1, 2, 3};
    // One label per answer column; the empty one falls back to a numbered heading, "Réponse 2".
    labelled.labels = {"Anglais :", ""};
    document.ChangeSettings(labelled, "Colonnes");
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Anglais :");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Réponse 2");
}

TEST_F(QuizDocumentTest, EveryKindOfEditUndoesToTheOriginalAndRedoesToTheEdit) {
    ASSERT_TRUE(model.setData(model.index(0, 2), "a cat"));
    // A level may have blanks around it, but the two calls after this show that a word and 0 are
    // refused.
    ASSERT_TRUE(model.setData(model.index(1, 0), " 3 "));
    EXPECT_FALSE(model.setData(model.index(1, 0), "zéro"));
    EXPECT_FALSE(model.setData(model.index(1, 0), "0"));
    // A tab or a line break pasted into a cell would end the items file's line.
    ASSERT_TRUE(model.setData(model.index(2, 1), "le\tchien\n"));
    EXPECT_EQ(document.Source().items[2].fields[0], "le chien ");
    document.InsertRows(2, 2);
    document.RemoveRows({0, 5, 6});
    ASSERT_TRUE(document.MoveRows(1, 2, -1));
    ASSERT_TRUE(document.MoveRows(0, 1, 3));
    EXPECT_FALSE(document.MoveRows(0, 1, -1));
    document.SortByLevel();
    // The quiz has two fields here, so from column 1 on "hen" lands in the last one and the third
    // value has no column.
    document.Paste(1, 1, {{"le lapin", "rabbit"}, {"la poule", "hen", "ignored"}});
    document.ClearCells(0, 0, 1, 1);
    QuizSource settings = document.Source();
    settings.title = "Les animaux";
    settings.questionsPerCycle = 4;
    document.ChangeSettings(settings, "Titre");
    QuizSource imported = SmallQuiz();
    imported.title = "Importée";
    imported.items.resize(2);
    imported.items[1].fields.push_back("a third field");
    document.AddImportedItems(imported);
    EXPECT_EQ(document.FieldCount(), 3);
    document.ReplaceWithImport(imported);
    EXPECT_EQ(document.Source().title, "Importée");
    EXPECT_EQ(document.Source().dataName, "ANIMAUX");
    document.AddColumn();
    // RemoveColumn counts fields from 0 and answers with the reason for a refusal, or nullopt when
    // done. Field 3 below is thus the fourth.
    ASSERT_EQ(document.RemoveColumn(0),
              QStringLiteral("La colonne de la question ne peut pas être supprimée."));
    EXPECT_EQ(document.RemoveColumn(3), std::nullopt);
    EXPECT_EQ(document.FieldCount(), 3);
    EXPECT_TRUE(document.IsModified());
    // Now() is evaluated before the call, so it holds the edited text when the undoing starts.
    UndoAllAndRedo(Now());
}

TEST_F(QuizDocumentTest, RemovedRowsThatAreNoNeighboursComeBackInPlace) {
    // The rows are given out of order, and 1 and 5 stay. Undoing has to put the four back between
    // them at their old positions.
    document.RemoveRows({4, 0, 2, 3});
    EXPECT_EQ(Column(document.Source(), 0), (std::vector<std::string>{"le cheval", "l'oiseau"}));
    UndoAllAndRedo(Now());
}

TEST_F(QuizDocumentTest, SortByLevelKeepsTheOrderWithinALevel) {
    document.SortByLevel();
    EXPECT_EQ(Levels(document.Source()), (std::vector<int>{1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(Column(document.Source(), 0),
              (std::vector<std::string>{"le chat", "le chien", "l'oiseau", "le cheval", "la vache",
                                        "l'élan"}));
    // Sorted already: no step.
    const int steps = document.UndoStack().count();
    document.SortByLevel();
    EXPECT_EQ(document.UndoStack().count(), steps);
    UndoAllAndRedo(Now());
}

TEST_F(QuizDocumentTest, PastedRangeFillsCellsAddsRowsAndLeavesOutWhatHasNoPlace) {
    // Levels and two fields from a spreadsheet, starting on the last row, one cell too wide and
    // one level that is no number.
    const ClipboardTable range = {
        {"2", "la souris", "mouse"},
        {"3", "le loup", "wolf", "extra"},
        {"niveau?", "le renard", "fox"},
    };
    // The number returned counts the values left out: "extra", which has no column, and "niveau?",
    // which is no level.
    EXPECT_EQ(document.Paste(5, 0, range), 2);
    const auto& items = document.Source().items;
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(Column(document.Source(), 0).back(), "le renard");
    EXPECT_EQ(Column(document.Source(), 1)[5], "mouse");
    // The range covers row 5 and adds rows 6 and 7. Row 7 could not take "niveau?" and has level
    // 3, like the row above it.
    EXPECT_EQ(Levels(document.Source()), (std::vector<int>{1, 2, 1, 3, 2, 2, 3, 3}));
    // One step for the whole paste.
    document.UndoStack().undo();
    EXPECT_EQ(Now(), original);
    document.UndoStack().redo();
    EXPECT_EQ(items.size(), 8u);
}

TEST_F(QuizDocumentTest, FindGoesOnFromTheCurrentCellAndWraps) {
    using Cell = std::optional<std::pair<int, int>>;
    EXPECT_EQ(document.FindNext("CH", 0, 0), Cell({0, 1}));
    // The search begins after the given cell, so a hit in the cell itself is passed over: from "le
    // chat" it goes to "le cheval".
    EXPECT_EQ(document.FindNext("ch", 0, 1), Cell({1, 1}));
    EXPECT_EQ(document.FindNext("ch", 4, 1), Cell({0, 1}));
    EXPECT_EQ(document.FindNext("élan", 5, 2), Cell({3, 1}));
    // Levels are not searched.
    EXPECT_EQ(document.FindNext("3", 0, 0), std::nullopt);
}

TEST_F(QuizDocumentTest, MarksGoWithTheCellEdited) {
    model.SetMarks({{{1, 2}, "field 2: empty"}, {{4, 1}, "too long"}});
    EXPECT_TRUE(model.data(model.index(1, 2), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(4, 1), Qt::ToolTipRole).toString(), "too long");
    model.setData(model.index(1, 2), "a horse");
    EXPECT_FALSE(model.data(model.index(1, 2), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(4, 1), Qt::BackgroundRole).isValid());
}

}  // namespace
}  // namespace ardevo
