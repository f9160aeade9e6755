/*
 * Checks the dialog that imports a word list, and the functions that run it, against the import
 * the tools make of the same file. The fixture puts a fake platform behind the global pointers; a
 * test queues an answer there, runs the import, and the queued function works the dialog's own
 * widgets before it returns the result code, 1 to accept and 2 to cancel. The quiz that comes out
 * is compared with the one from Expected, while the preview tests build the dialog directly and
 * read its table. Widgets number columns from 0, WordListOptions from 1 and as text.
 */
#include "editor/list_import_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <fstream>
#include <functional>

#include "dialogs/dialog_runner.h"
#include "engine/program_state.h"
#include "tests/support/fake_platform.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

// Failures show the text, not its code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace ardevo {
namespace {

using testing::FakePlatform;

const std::filesystem::path kFixtures =
    std::filesystem::path(ARDEVO_SOURCE_DIR) / "tests" / "tools" / "fixtures";

// Each item as the items file writes it: its level, then its fields, tab-separated.
std::vector<std::string> ItemsOf(const QuizSource& source) {
    // An item of level 1 with two fields reads "1\tle chat\til gatto", so a failed comparison
    // shows level and words together.
    std::vector<std::string> items;
    for (const auto& item : source.items) {
        std::string line = std::to_string(item.level);
        for (const auto& field : item.fields)
            line += "\t" + field;
        items.push_back(line);
    }
    return items;
}

// Finds the entry by the column number stored in its user data, not by its place in the list. A
// column that is not listed changes nothing and raises no failure here.
void Check(QListWidget* list, int column, bool on) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toInt() == column)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Selects by the stored value, so the tests do not depend on the order or wording of the entries.
// The assertion leaves only this function: after a failure the calling test goes on with the old
// selection.
void Choose(QComboBox* box, int data) {
    const int index = box->findData(data);
    ASSERT_GE(index, 0) << data;
    box->setCurrentIndex(index);
}

std::vector<QString> Row(const QTableWidget* table, int row) {
    std::vector<QString> cells;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        // A table widget gives a null item for a cell that was never set; it is read as an empty
        // text.
        cells.push_back(item ? item->text() : QString());
    }
    return cells;
}

// GoogleTest makes a new fixture object for each test, so queued answers and the trace start
// empty. The global pointers refer to a member of this object, which is why TearDown clears them
// before the object goes.
class ListImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform = &platform;
        Dialogs = &platform;
        platform.dialogTitle = [](QDialog& d) { return d.windowTitle().toStdString(); };
    }
    void TearDown() override {
        Platform = nullptr;
        Dialogs = nullptr;
    }

    // The dialog answered by `act`, which returns how it ends.
    std::optional<QuizSource> Import(const std::filesystem::path& path,
                                     std::function<int(ListImportDialog&)> act) {
        // The answer has to be queued before the import starts, because the import runs the dialog
        // inside the call. The cast to a reference throws if some other dialog comes up, so a
        // wrong dialog cannot pass unnoticed.
        platform.dialogs.push_back(
            [act](QDialog& d) { return act(dynamic_cast<ListImportDialog&>(d)); });
        return ImportWordListFrom(path, nullptr);
    }

    FakePlatform platform;
};

// The import the tools make of the list with these options, on the fake desktop's day.
QuizSource Expected(const std::filesystem::path& path, WordListOptions options) {
    // Overwrites any day the caller set; the ranking date of the imported quiz is checked against
    // this year.
    options.today = {1995, 3, 5};
    auto result = ImportWordList(path, options);
    // A fatal assertion cannot be used in a function that returns a value. A failed import is
    // therefore recorded here and an empty quiz returned, on which the caller's comparisons then
    // run.
    EXPECT_TRUE(result.ok()) << (result.diagnostics.empty() ? "" : result.diagnostics[0].message);
    return result.quizzes.empty() ? QuizSource{} : result.quizzes.front().source;
}

// One list file with the same choices told twice, as clicks in the dialog and as options for the
// tools. A null function on either side leaves the defaults.
struct FixtureCase {
    const char* name;
    const char* file;
    std::function<void(ListImportDialog&)> choose;  // what the author changes; nothing: defaults
    std::function<void(WordListOptions&)> options;  // the tools' options for the same import
};

// Makes GoogleTest print the case's name as the parameter instead of the bytes of the struct.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fake platform of the base fixture with the case given as parameter.
class FixtureImportTest : public ListImportTest,
                          public ::testing::WithParamInterface<FixtureCase> {};

// The defaults a teacher's list gets: its header row seen, the first two columns of words
// asked, the column of numbers as the levels.
void MotsDefaults(WordListOptions& o) {
    // These are the 1-based numbers: level "4" here is the entry with data 3 in the dialog's level
    // box.
    o.header = true;
    o.question = "1";
    o.answers = {"2"};
    o.level = "4";
}

TEST_P(FixtureImportTest, GivesTheToolsImport) {
    const FixtureCase& c = GetParam();
    const auto path = kFixtures / c.file;
    // Filled inside the callback, since the dialog is within reach only while it runs. It lets the
    // test tell a wrong choice in the dialog from a wrong import.
    WordListOptions chosen;
    const auto source = Import(path, [&](ListImportDialog& dialog) {
        if (c.choose)
            c.choose(dialog);
        chosen = dialog.Options();
        return 1;
    });
    ASSERT_TRUE(source);
    WordListOptions options;
    // The list's defaults come first and the case's options after them, so a case names only what
    // it changes.
    MotsDefaults(options);
    if (c.options)
        c.options(options);
    const QuizSource expected = Expected(path, options);
    EXPECT_EQ(ItemsOf(*source), ItemsOf(expected));
    EXPECT_EQ(source->columns, expected.columns);
    EXPECT_EQ(source->labels, expected.labels);
    EXPECT_EQ(source->displayMode, expected.displayMode);
    EXPECT_EQ(source->title, expected.title);
    EXPECT_EQ(source->questionsPerCycle, expected.questionsPerCycle);
    EXPECT_EQ(source->rankingDate.year, 1995);
    // The same words whatever the list was saved as.
    WordListOptions utf8Options = options;
    // The comparison file is a CSV, so the sheet name of a workbook case and the encoding of the
    // Windows-1252 case must not be carried over to it.
    utf8Options.sheet.reset();
    utf8Options.encoding.reset();
    const QuizSource utf8 = Expected(kFixtures / "mots.csv", utf8Options);
    EXPECT_EQ(ItemsOf(*source), ItemsOf(utf8));
    EXPECT_EQ(chosen.answers, options.answers);
    EXPECT_EQ(chosen.level, options.level);
    // An accepted import shows no message on its way.
    EXPECT_TRUE(platform.MessageTexts().empty());
}

const FixtureCase kFixtureCases[] = {
    {"CsvWithHeader", "mots.csv", nullptr, nullptr},
    {"Windows1252Csv", "mots-windows-1252.csv", nullptr, nullptr},
    {"Windows1252Said", "mots-windows-1252.csv",
     [](ListImportDialog& d) {
         Choose(d.EncodingBox, static_cast<int>(TextEncoding::Windows1252));
     },
     [](WordListOptions& o) { o.encoding = TextEncoding::Windows1252; }},
    {"Xlsx", "mots.xlsx", nullptr, [](WordListOptions& o) { o.sheet = "mots"; }},
    {"Ods", "mots.ods", nullptr, [](WordListOptions& o) { o.sheet = "mots"; }},
    {"TwoAnswersOneLevel", "mots.csv",
     [](ListImportDialog& d) {
         // Data 2 is the third column. The second is already checked by default, so the answers
         // become "2" and "3".
         Check(d.AnswerList, 2, true);
         Choose(d.LevelBox, ListImportDialog::OneLevel);
     },
     [](WordListOptions& o) {
         o.answers = {"2", "3"};
         o.level.reset();
         // The largest 16-bit value as group size keeps the whole list in one level, which is what
         // OneLevel stands for in the dialog.
         o.perLevel = INT16_MAX;
     }},
    {"OtherQuestionGroupsOfFive", "mots.xlsx",
     [](ListImportDialog& d) {
         // Moves the question to the second column, which was the answer until then.
         Choose(d.QuestionBox, 1);
         Choose(d.LevelBox, ListImportDialog::LevelsByCount);
         d.PerLevelBox->setValue(5);
     },
     [](WordListOptions& o) {
         o.sheet = "mots";
         o.question = "2";
         // The answer made the question gives its place to the old question.
         o.answers = {"1"};
         o.level.reset();
         o.perLevel = 5;
     }},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureImportTest, ::testing::ValuesIn(kFixtureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListImportTest, PreviewShowsTheFirstRowsAsTheOptionsSay) {
    ListImportDialog dialog(kFixtures / "mots.csv");
    EXPECT_EQ(dialog.windowTitle(), "Importer une liste");
    EXPECT_TRUE(dialog.HeaderCheck->isChecked());
    EXPECT_FALSE(dialog.SheetBox->isEnabled());
    QTableWidget* preview = dialog.Preview;
    ASSERT_EQ(preview->rowCount(), 13);
    ASSERT_EQ(preview->columnCount(), 4);
    EXPECT_EQ(Row(preview, 0),
              (std::vector<QString>{QStringLiteral("la forêt"), "der Wald", "el bosque", "1"}));
    EXPECT_EQ(preview->verticalHeaderItem(0)->text(), "2");
    // The heading holds the 1-based column number and the column's role, then the name from the
    // header row on a second line.
    EXPECT_EQ(preview->horizontalHeaderItem(0)->text(), QStringLiteral("1 · question\nfrançais"));
    EXPECT_EQ(preview->horizontalHeaderItem(1)->text(), QStringLiteral("2 · réponse\ndeutsch"));
    EXPECT_EQ(preview->horizontalHeaderItem(3)->text(), QStringLiteral("4 · niveau\nniveau"));
    EXPECT_EQ(dialog.QuestionBox->currentText(), QStringLiteral("Colonne 1 : français"));
    EXPECT_TRUE(testing::SavePicture(dialog, "list_import_dialog"));

    // Without its header the first row is a row like the others, and the columns lose their
    // names.
    dialog.HeaderCheck->setChecked(false);
    // The 13 rows from before and the header, which is now a row of words.
    ASSERT_EQ(preview->rowCount(), 14);
    EXPECT_EQ(Row(preview, 0)[0], QStringLiteral("français"));
    EXPECT_EQ(preview->verticalHeaderItem(0)->text(), "1");
    EXPECT_EQ(dialog.QuestionBox->currentText(), "Colonne 1");
    // The choices made stay.
    EXPECT_EQ(dialog.LevelBox->currentData().toInt(), 3);

    Check(dialog.AnswerList, 2, true);
    EXPECT_EQ(preview->horizontalHeaderItem(2)->text(), QStringLiteral("3 · réponse"));

    // Read as a workbook, the file is no workbook: said, and nothing to import.
    Choose(dialog.FormatBox, static_cast<int>(WordListFormat::Xlsx));
    EXPECT_FALSE(dialog.Problem->text().isEmpty());
    EXPECT_FALSE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    // Going back to the right format must clear the message and give the Ok button back, so a
    // wrong choice can be undone in the same dialog.
    Choose(dialog.FormatBox, static_cast<int>(WordListFormat::Csv));
    EXPECT_TRUE(dialog.Problem->text().isEmpty());
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(ListImportTest, PreviewStopsAtItsRowsAndOffersTheSheets) {
    testing::TemporaryFolder folder;
    {
        // The inner block closes the stream, so the whole list is on disk before the dialog reads
        // it.
        std::ofstream list(folder / "long.csv");
        list << "1,chat,cat\n";
        // Forty rows with levels rising from 1 to 5: row 9 gives 9 / 10 + 1 = 1, row 10 gives 2
        // and row 40 gives 5.
        for (int i = 2; i <= 40; ++i)
            list << (i / 10 + 1) << ",mot" << i << ",word" << i << "\n";
    }
    ListImportDialog dialog(folder / "long.csv");
    EXPECT_EQ(dialog.Preview->rowCount(), ListImportDialog::PreviewRows);
    // Numbers first: the level column, the words after it asked.
    EXPECT_FALSE(dialog.HeaderCheck->isChecked());
    // Question 1 and level 0 are the second and first columns counted from 0; the answer "3" below
    // is the third counted from 1.
    EXPECT_EQ(dialog.QuestionBox->currentData().toInt(), 1);
    EXPECT_EQ(dialog.LevelBox->currentData().toInt(), 0);
    EXPECT_EQ(dialog.Options().answers, std::vector<std::string>{"3"});

    ListImportDialog workbook(kFixtures / "mots.ods");
    EXPECT_TRUE(workbook.SheetBox->isEnabled());
    EXPECT_FALSE(workbook.EncodingBox->isEnabled());
    ASSERT_EQ(workbook.SheetBox->count(), 1);
    EXPECT_EQ(workbook.SheetBox->currentText(), "mots");
    EXPECT_EQ(workbook.Preview->rowCount(), 13);
}

// A vocabulary file and a flash-card export name their columns and give their own levels: the
// dialog offers no header row or level column, and its defaults are the import's own.
TEST_F(ListImportTest, NamedColumnsOfTheOtherFormats) {
    testing::TemporaryFolder folder;
    // In the vocabulary file the lesson "Un" holds the second entry, so "le chat" gets level 1 and
    // comes first. In the card export the first two columns are note type and deck, so the
    // question is column 2; the markup and the entity in its fields must come out as plain text.
    const struct {
        const char* file;
        const char* text;
        int question;
        QString firstHeader;
    } lists[] = {
        {"italien.kvtml",
         "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers><identifier id=\"0\">"
         "<name>Français</name></identifier><identifier id=\"1\"><name>Italien</name>"
         "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>la "
         "maison</text></translation><translation id=\"1\"><text>la casa</text></translation>"
         "</entry><entry id=\"1\"><translation id=\"0\"><text>le chat</text></translation>"
         "<translation id=\"1\"><text>il gatto</text></translation></entry></entries><lessons>"
         "<container><name>Un</name><entry id=\"1\"/></container><container><name>Deux</name>"
         "<entry id=\"0\"/></container></lessons></kvtml>",
         0, QStringLiteral("1 · question\nFrançais")},
        {"cartes.txt",
         "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
         "Basic\tItalien::Un\tla <b>maison</b>\tla&nbsp;casa\tmaison\n"
         "Basic\tItalien::Deux\tle chat\til gatto\t\n",
         2, QStringLiteral("1")},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        // The temporary stream is closed at the end of this statement, before the import opens the
        // file.
        std::ofstream(folder / list.file) << list.text;
        // The expectations in the callback count only if it runs; this flag proves that it did.
        bool checked = false;
        const auto source = Import(folder / list.file, [&](ListImportDialog& d) {
            EXPECT_FALSE(d.HeaderCheck->isEnabled());
            EXPECT_FALSE(d.EncodingBox->isEnabled());
            EXPECT_EQ(d.LevelBox->count(), 2);  // groups or one level, no column
            EXPECT_EQ(d.QuestionBox->currentData().toInt(), list.question);
            EXPECT_EQ(d.Preview->rowCount(), 2);
            EXPECT_EQ(d.Preview->horizontalHeaderItem(0)->text(), list.firstHeader);
            checked = true;
            return 1;
        });
        EXPECT_TRUE(checked);
        ASSERT_TRUE(source);
        EXPECT_EQ(ItemsOf(*source), ItemsOf(Expected(folder / list.file, {})));
        EXPECT_EQ(ItemsOf(*source).front(),
                  list.question == 0 ? "1\tle chat\til gatto" : "1\tla maison\tla casa");
    }
}

TEST_F(ListImportTest, CancelledGivesNothing) {
    // An empty file answer stands for a cancelled file choice. The trace then holds "file" alone,
    // so no options dialog came up.
    platform.files.push_back(std::nullopt);
    EXPECT_FALSE(ImportWordListInteractively(nullptr));
    EXPECT_EQ(platform.Trace(), std::vector<std::string>{"file"});
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_EQ(platform.fileRequests[0].caption, "Importer une liste");
    EXPECT_FALSE(platform.fileRequests[0].save);

    platform.files.push_back(kFixtures / "mots.csv");
    platform.dialogs.push_back([](QDialog&) { return 2; });
    EXPECT_FALSE(ImportWordListInteractively(nullptr));
    // The trace keeps growing through the test, so the first "file" is still the one from the
    // cancelled choice above.
    EXPECT_EQ(platform.Trace(), (std::vector<std::string>{"file", "file", "dialog"}));

    platform.files.push_back(kFixtures / "mots.csv");
    platform.dialogs.push_back([](QDialog&) { return 1; });
    const auto source = ImportWordListInteractively(nullptr);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->items.size(), 13u);
}

// A list the import refuses is said, and the options are asked again with the choices made.
TEST_F(ListImportTest, RefusedImportIsSaidAndAskedAgain) {
    testing::TemporaryFolder folder;
    {
        std::ofstream list(folder / "niveaux.csv");
        list << "chat,cat,1\nchien,dog,x\n";
    }
    // Import queues a single answer, and the dialog shown after the refusal takes this one
    // instead. Without a cancel here the options would not be left the second time.
    platform.unqueuedDialogResult = 2;
    const auto source = Import(folder / "niveaux.csv", [](ListImportDialog& d) {
        // Data 2 is the third column, where the second line holds "x" instead of a number. The
        // message names that line and the text it found.
        Choose(d.LevelBox, 2);
        return 1;
    });
    // Shown again, then cancelled.
    EXPECT_FALSE(source);
    ASSERT_EQ(platform.MessageTexts().size(), 1u);
    EXPECT_EQ(platform.MessageTexts()[0],
              "La liste niveaux.csv ne peut pas être importée :\n"
              "ligne 2 : level \"x\": expected a whole number from 1 to 32767");
    EXPECT_EQ(platform.Trace(), (std::vector<std::string>{
                                    "dialog", "message:" + platform.MessageTexts()[0], "dialog"}));
}

}  // namespace
}  // namespace ardevo
