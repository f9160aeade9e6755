/*
 * Drives the real editor window on a fake desktop: keys go to whatever widget has the focus, and
 * files land in a temporary folder. The answers a person would give to file, question and other
 * dialogs are queued on the fake platform before the call that asks, and are taken off as they are
 * used; messages and questions shown are recorded there for the checks. What a save wrote is
 * judged by loading it again or by comparing its bytes with an earlier save, so an edit and its
 * undoing have to leave no trace in the files.
 */
#include "editor/quiz_editor_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "authoring/quiz_loader.h"
#include "dialogs/dialog_runner.h"
#include "editor/editor_save.h"
#include "editor/items_grid.h"
#include "editor/items_table_model.h"
#include "editor/quiz_document.h"
#include "editor/quiz_settings_form.h"
#include "engine/program_state.h"
#include "files/quiz_bundle.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo {
namespace {

using testing::ReadBytes;

// platform comes before window because the window is built on it and has to be destroyed first.
class QuizEditorWindowTest : public ::testing::Test {
protected:
    testing::FakePlatform platform;
    testing::TemporaryFolder folder;
    QuizEditorWindow window{platform};

    void SetUp() override {
        window.show();
        window.activateWindow();
        // Key events go to the focused widget, and that takes an active window. When this check
        // fails, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.Grid().setFocus();
    }
    ItemsTableModel& Model() { return window.Document().Items(); }
    QString Cell(int row, int column) { return Model().CellText(row, column); }

    // Each character its own key event, as a keyboard sends it (accents included).
    void Type(const QString& text) {
        for (const QChar c : text) {
            // The focus is looked up for each character and again for its release, since the first
            // key in a cell can open an editor that takes the focus from the grid.
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            // The event has the text but key code 0, so é needs no key of its own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
    }
    void Key(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        // Work the key left queued, such as the closing of a cell's editor, has to run before the
        // next key looks for the focus.
        QApplication::processEvents();
    }
    // Types a row as a teacher does: question, Tab, answer, Enter.
    void TypeRow(const QString& question, const QString& answer) {
        // Starts in the question cell. Tab goes on to the answer, and Enter ends the row and leads
        // to the question of the next one, adding a row after the last.
        Type(question);
        Key(Qt::Key_Tab);
        Type(answer);
        Key(Qt::Key_Return);
    }
    void SaveAs(const std::filesystem::path& chosen) {
        platform.files.push_back(chosen);
        EXPECT_TRUE(window.SaveAs());
    }
};

TEST_F(QuizEditorWindowTest, QuizTypedFromNothingIsSavedAndOpensAsTyped) {
    // [*] is Qt's placeholder for the mark of a modified window; windowTitle() gives it back as
    // written.
    EXPECT_EQ(window.windowTitle(), "Éditeur de quiz — Nouveau quiz[*]");
    TypeRow("l'été", "summer");
    TypeRow("l'hiver", "winter");
    TypeRow("la forêt", "forest");
    // The first row keeps the level it was given, 1; the second and third get theirs by typing
    // over it.
    window.Grid().GoToCell(1, 0);
    Type("2");
    Key(Qt::Key_Return);
    window.Grid().GoToCell(2, 0);
    Type("3");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(0, 1), "l'été");
    EXPECT_EQ(Cell(2, 2), "forest");
    EXPECT_EQ(Model().rowCount(), 4);  // the row the last Enter opened
    EXPECT_TRUE(window.isWindowModified());

    QSignalSpy saved(&window, &QuizEditorWindow::QuizSaved);
    SaveAs(folder / "saisons.inw");
    // The text streamed after a check is evaluated only when the check fails, so front() is not
    // called on an empty list.
    ASSERT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(window.windowTitle(), "Éditeur de quiz — saisons[*]");
    EXPECT_FALSE(window.isWindowModified());
    // The name chosen ended in .inw, but the file written ends in .INW.
    const auto quiz = folder / "saisons.INW";
    const auto load = LoadQuiz(quiz);
    ASSERT_TRUE(load.quiz) << load.error;
    EXPECT_EQ(load.quiz->index.maxLevel, 3);
    // The empty fourth row is not saved.
    EXPECT_EQ(load.quiz->index.itemPositions.size(), 3u);

    QuizEditorWindow reopened(platform);
    ASSERT_TRUE(reopened.OpenQuiz(quiz));
    const auto& items = reopened.Document().Source().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(testing::Levels(reopened.Document().Source()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(items[2].fields, (std::vector<std::string>{"la forêt", "forest"}));
    EXPECT_EQ(reopened.Document().Source().dataName, "saisons");
}

TEST_F(QuizEditorWindowTest, FaultIsMarkedInItsCellAndTheSaveRefusedUntilItIsMended) {
    window.Document().Paste(0, 1, {{"le chat", "cat"}, {"le chien", ""}, {"la vache", "cow"}});
    // One file name is queued for two saves: the first asks for it, the second must do without.
    platform.files.push_back(folder / "animaux");
    EXPECT_FALSE(window.Save());
    ASSERT_EQ(platform.messages.size(), 1u);
    // The message counts rows from 1 and names the column by its heading, so cell (1, 2) is "Ligne
    // 2, Réponse".
    EXPECT_NE(platform.messages[0].text.find("Ligne 2, Réponse : field 2: the answer is empty"),
              std::string::npos)
        << platform.messages[0].text;
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(std::filesystem::exists(folder / "animaux.INW"));
    EXPECT_EQ(window.Grid().currentIndex(), Model().index(1, 2));
    EXPECT_TRUE(Model().data(Model().index(1, 2), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(Model().data(Model().index(1, 2), Qt::ToolTipRole).toString().contains("empty"));
    EXPECT_FALSE(Model().data(Model().index(1, 1), Qt::BackgroundRole).isValid());

    // The refused save made the faulty cell current, so typing mends it with no move before.
    Type("dog");
    Key(Qt::Key_Return);
    EXPECT_FALSE(Model().data(Model().index(1, 2), Qt::BackgroundRole).isValid());
    // Saved under the name chosen for the refused save, without asking it again.
    QSignalSpy saved(&window, &QuizEditorWindow::QuizSaved);
    EXPECT_TRUE(window.Save());
    EXPECT_TRUE(platform.files.empty());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.front().front().toString().toStdString(), (folder / "animaux.INW").string());
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "animaux.INW"));
    EXPECT_TRUE(std::filesystem::exists(folder / "animaux.INT"));
    // The source was not asked for.
    EXPECT_FALSE(std::filesystem::exists(folder / "animaux.toml"));
}

TEST_F(QuizEditorWindowTest, UndoingEveryEditSavesTheOriginalBytesAgain) {
    // The original quiz, as the editor saves it with its source; its rows in level order, as a
    // quiz file keeps them.
    QuizSource source = testing::SmallQuiz();
    std::stable_sort(source.items.begin(), source.items.end(),
                     [](const SourceItem& a, const SourceItem& b) { return a.level < b.level; });
    const QuizCheck check = CheckQuiz(source, "ANIMAUX", folder.path());
    ASSERT_TRUE(check.ok());
    // The last argument asks for the source as well, which puts the .toml and .tsv files next to
    // the quiz's own three.
    ASSERT_TRUE(SaveCheckedQuiz(check, folder / "ANIMAUX.INW", true).ok());
    const auto names = {"ANIMAUX.INW", "ANIMAUX.INT", "ANIMAUX.DIC", "ANIMAUX.toml", "ANIMAUX.tsv"};
    std::vector<Bytes> original;
    for (const char* name : names)
        original.push_back(ReadBytes(folder / name));

    ASSERT_TRUE(window.OpenQuiz(folder / "ANIMAUX.INW"));
    // Opened with its source beside it, the quiz is saved with it too, so the last two files are
    // compared as well.
    EXPECT_TRUE(window.Document().SavesSource());
    Model().setData(Model().index(0, 2), "a cat");
    window.Grid().GoToCell(4, 1);
    // Rows 3 and 4 both have level 2, so this move keeps the levels in order and the sort after it
    // finds nothing to do.
    window.MoveSelectedRows(-1);
    window.Document().SortByLevel();
    ASSERT_TRUE(window.Save());
    // The edit has to have reached the disk, or the comparison at the end would prove nothing.
    EXPECT_NE(ReadBytes(folder / "ANIMAUX.DIC"), original[2]);
    while (window.Document().UndoStack().canUndo())
        window.Document().UndoStack().undo();
    // Changed from what was last saved.
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(window.Save());
    std::size_t i = 0;
    for (const char* name : names)
        EXPECT_EQ(ReadBytes(folder / name), original[i++]) << name;
}

TEST_F(QuizEditorWindowTest, ShareWritesTheCheckedQuizAsOneBundleUnderItsName) {
    window.Document().Paste(0, 1, {{"le chat", "cat"}, {"le chien", "dog"}});
    platform.files.push_back(folder / "animaux.ardevo");
    window.Share();
    ASSERT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    const QuizBundleRead read = ReadQuizBundle(ReadBytes(folder / "animaux.ardevo"));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bundle.quizName, "animaux");
    ASSERT_EQ(read.bundle.members.size(), 3u);
    EXPECT_EQ(read.bundle.members[1].name, "animaux.INT");
    // Only the bundle: the quiz is saved by Enregistrer.
    EXPECT_FALSE(std::filesystem::exists(folder / "animaux.INW"));
    EXPECT_TRUE(window.isWindowModified());

    // A fault refuses it, in place.
    window.Document().EditCell(1, 2, "");
    platform.files.push_back(folder / "faux.ardevo");
    window.Share();
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "faux.ardevo"));
    EXPECT_EQ(window.Grid().currentIndex(), Model().index(1, 2));
}

// The list import asks through the program's desktop, as the program's own dialogs do.
class QuizEditorImportTest : public QuizEditorWindowTest {
protected:
    void SetUp() override {
        QuizEditorWindowTest::SetUp();
        Platform = &platform;
        Dialogs = &platform;
    }
    void TearDown() override {
        // The fake dies with the fixture, so the globals must not go on pointing at it in later
        // tests.
        Platform = nullptr;
        Dialogs = nullptr;
    }
    // Imports the tools' fixture word list with the dialog's own choices.
    void Import(const char* name) {
        platform.files.push_back(std::filesystem::path(ARDEVO_SOURCE_DIR) / "tests/tools/fixtures" /
                                 name);
        // Answers 1, QDialog's Accepted, without touching the dialog's fields.
        platform.dialogs.push_back([](QDialog&) { return 1; });
        window.ImportList();
        EXPECT_TRUE(platform.dialogs.empty());
    }
};

TEST_F(QuizEditorImportTest, AListReplacesAnEmptyQuizAndIsAddedToOneWithRows) {
    Import("mots.csv");
    const int rows = Model().rowCount();
    ASSERT_GT(rows, 5);
    // An empty quiz is replaced without a question (one would fail the fake desktop).
    EXPECT_EQ(Cell(0, 1), "la forêt");
    // Added after the rows, on Non; replacing them, on Oui.
    platform.questions = {false};
    Import("mots.csv");
    EXPECT_EQ(Model().rowCount(), 2 * rows);
    platform.questions = {true};
    Import("mots.csv");
    EXPECT_EQ(Model().rowCount(), rows);
    // Replacing all rows is one step, so a single undo brings back both copies of the list.
    window.Document().UndoStack().undo();
    EXPECT_EQ(Model().rowCount(), 2 * rows);
}

TEST_F(QuizEditorImportTest, ImportedSpreadsheetEditedThenUndoneSavesItsFirstBytesAgain) {
    Import("mots.xlsx");
    ASSERT_GT(Model().rowCount(), 5);
    // The undoing below stops at this index: going on would take back the import itself.
    const int imported = window.Document().UndoStack().index();
    SaveAs(folder / "mots");
    ASSERT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    const auto names = {"mots.INW", "mots.INT", "mots.DIC"};
    std::vector<Bytes> first;
    for (const char* name : names)
        first.push_back(ReadBytes(folder / name));

    // One answer corrected, one row moved to another level.
    ASSERT_TRUE(Model().setData(Model().index(1, 2), "der Sommer!"));
    ASSERT_TRUE(Model().setData(Model().index(2, 0), "3"));
    ASSERT_TRUE(window.Save());
    EXPECT_NE(ReadBytes(folder / "mots.INT"), first[1]);
    while (window.Document().UndoStack().index() > imported)
        window.Document().UndoStack().undo();
    ASSERT_TRUE(window.Save());
    std::size_t i = 0;
    for (const char* name : names)
        EXPECT_EQ(ReadBytes(folder / name), first[i++]) << name;
}

TEST_F(QuizEditorWindowTest, AnEditOfTheFormIsOneUndoStepThatTheFormShowsUndone) {
    auto* title = qobject_cast<QLineEdit*>(window.SettingsForm().FieldOf("title"));
    ASSERT_NE(title, nullptr);
    title->setText("Les saisons");
    // setText() does not emit editingFinished, so the signal a person's Enter would give is sent
    // here.
    emit title->editingFinished();
    EXPECT_EQ(window.Document().Source().title, "Les saisons");
    EXPECT_EQ(window.Document().UndoStack().count(), 1);
    EXPECT_EQ(window.windowTitle(), "Éditeur de quiz — Les saisons[*]");
    window.Document().UndoStack().undo();
    EXPECT_EQ(window.Document().Source().title, "Nouveau quiz");
    // The form follows the undo without making an edit of it, which would drop the step that redo
    // needs next.
    EXPECT_EQ(title->text(), "Nouveau quiz");
    window.Document().UndoStack().redo();
    EXPECT_EQ(title->text(), "Les saisons");
}

TEST_F(QuizEditorWindowTest, AQuizFileOfALowerCaseNameIsSavedAsOneQuizFile) {
    const QuizCheck check = CheckQuiz(testing::SmallQuiz(), "animaux", folder.path());
    ASSERT_TRUE(SaveCheckedQuiz(check, folder / "animaux.INW", false).ok());
    // Gives the quiz file a lower case ending, which OpenQuiz() turns into a path that ends in
    // .INW.
    std::filesystem::rename(folder / "animaux.INW", folder / "animaux.inw");
    ASSERT_TRUE(window.OpenQuiz(folder / "animaux.inw"));
    EXPECT_EQ(window.Document().QuizPath(), folder / "animaux.INW");
    Model().setData(Model().index(0, 2), "a cat");
    ASSERT_TRUE(window.Save());
    std::vector<std::string> quizFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Both spellings are gathered, so an old .inw left beside the new .INW would show as a
        // second name.
        if (entry.path().extension() == ".INW" || entry.path().extension() == ".inw")
            quizFiles.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(quizFiles, (std::vector<std::string>{"animaux.INW"}));
    const auto load = LoadQuiz(folder / "animaux.INW");
    ASSERT_TRUE(load.quiz) << load.error;
}

TEST_F(QuizEditorWindowTest, ChangesAreAskedAboutBeforeTheyAreDropped) {
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(platform.events.empty());
    window.show();
    window.Document().Paste(0, 1, {{"un", "one"}});
    // The first close is answered no and the window stays with its row; the second is answered yes
    // and goes through.
    platform.questions = {false, true};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Cell(0, 1), "un");
    EXPECT_TRUE(window.close());
    EXPECT_EQ(platform.events.size(), 2u);
    EXPECT_EQ(platform.events[0].kind, "question");
}

TEST_F(QuizEditorWindowTest, RangesGoToAndComeFromTheClipboardAsTabSeparatedText) {
    window.Document().Paste(0, 1, {{"le chat", "cat"}, {"le chien", "dog"}});
    window.Grid().setCurrentIndex(Model().index(0, 0));
    window.Grid().selectionModel()->select(QItemSelection(Model().index(0, 0), Model().index(1, 2)),
                                           QItemSelectionModel::Select);
    window.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\tle chat\tcat\n1\tle chien\tdog\n");

    // As spreadsheets write it: lines end in CR LF, and a field with quotes is quoted with its
    // inner quotes doubled.
    QApplication::clipboard()->setText("2\t\"le \"\"zèbre\"\"\"\tzebra\r\n3\tl'ours\tbear\r\n");
    window.AddRow();
    // Two rows are pasted from row 2 on, the one just added, so the fourth is made by the paste.
    window.Grid().GoToCell(2, 0);
    window.Paste();
    ASSERT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(Cell(2, 1), "le \"zèbre\"");
    EXPECT_EQ(Cell(3, 0), "3");
    EXPECT_EQ(Cell(3, 2), "bear");
}

TEST_F(QuizEditorWindowTest, FindSelectsTheNextCellThatHoldsTheText) {
    window.Document().Paste(0, 1, {{"le chat", "cat"}, {"la vache", "cow"}, {"le chien", "dog"}});
    window.Grid().GoToCell(0, 1);
    // The find bar takes the focus, so the keys that follow go to its text field and not to the
    // grid.
    window.ShowFindBar();
    Type("CH");
    Key(Qt::Key_Return);
    // The search starts after (0, 1), so "la vache" is found first and "le chat" comes last, after
    // the wrap.
    EXPECT_EQ(window.Grid().currentIndex(), Model().index(1, 1));
    EXPECT_TRUE(window.FindNext());
    EXPECT_EQ(window.Grid().currentIndex(), Model().index(2, 1));
    EXPECT_TRUE(window.FindNext());
    EXPECT_EQ(window.Grid().currentIndex(), Model().index(0, 1));
}

}  // namespace
}  // namespace ardevo
