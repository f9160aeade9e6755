/*
 * Checks how a quiz source is checked, where its faults are placed, and that saving it gives the
 * same files as the command-line tool. The first two tests spoil a copy of the small quiz and read
 * the marks that CheckQuiz returns. The last one goes further along the same path: the checked
 * quiz is saved, its source files are copied to a second folder, the tool builds from them, and
 * the results are compared byte by byte.
 */
#include "editor/quiz_check.h"

#include <gtest/gtest.h>

#include "editor/editor_save.h"
#include "editor/quiz_document.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using testing::ReadBytes;
using testing::SmallQuiz;

// One way to spoil the small quiz and the mark it must give. The key matters only for marks
// outside the cells, and the message is compared by its start, so its ending may change freely.
struct Fault {
    const char* name;
    std::function<void(QuizSource&)> spoil;
    CheckMark::Place place;
    // Rows count from 0 and columns from 1, with column 0 for a fault of the row as a whole, such
    // as a missing field. Marks on a setting or on the quiz have -1 in both.
    int row, column;
    std::string key;
    std::string messageStart;
};

TEST(QuizCheckTest, EachFaultIsPlacedInItsCellOrSetting) {
    const Fault faults[] = {
        {"an empty answer", [](QuizSource& s) { s.items[2].fields[1] = ""; },
         CheckMark::Place::Cell, 2, 2, "", "field 2: the answer is empty"},
        {"an answer ending in a blank", [](QuizSource& s) { s.items[4].fields[1] = "cow "; },
         CheckMark::Place::Cell, 4, 2, "", "field 2: the answer ends in a blank"},
        {"a backslash in a question", [](QuizSource& s) { s.items[1].fields[0] = "a\\b"; },
         CheckMark::Place::Cell, 1, 1, "", "field 1, character 2: a backslash"},
        {"a question too long", [](QuizSource& s) { s.items[5].fields[0] = std::string(300, 'q'); },
         CheckMark::Place::Cell, 5, 1, "", "field 1: the question has 300 characters"},
        {"a row short of a field", [](QuizSource& s) { s.items[3].fields.pop_back(); },
         CheckMark::Place::Cell, 3, 0, "", "columns name field 2"},
        {"labels in display mode 1", [](QuizSource& s) { s.labels = {"Anglais"}; },
         CheckMark::Place::Setting, -1, -1, "labels", "labels: display mode 1"},
        {"no label in display mode 2", [](QuizSource& s) { s.displayMode = 2; },
         CheckMark::Place::Setting, -1, -1, "labels", "labels: 0 labels"},
        {"a second label too long",
         [](QuizSource& s) {
             s.displayMode = 2;
             // Three columns take two labels, of which only the second is too long. The key counts
             // from 0, "labels.1", while the message says "label 2"; the ranking case below
             // differs in the same way.
             s.columns = {1, 2, 2};
             s.labels = {"Anglais", std::string(201, 'x')};
         },
         CheckMark::Place::Setting, -1, -1, "labels.1", "label 2: 201 characters"},
        {"a title too long", [](QuizSource& s) { s.title = std::string(300, 't'); },
         CheckMark::Place::Setting, -1, -1, "title", "title"},
        {"a ranking name too long",
         [](QuizSource& s) {
             s.rankingEntries = {{"Ana", 1, 5}, {std::string(30, 'n'), 1, 3}};
         },
         CheckMark::Place::Setting, -1, -1, "ranking.entries.1.name", "ranking entry 2 name"},
        {"an initial level above the items", [](QuizSource& s) { s.initialLevel = 9; },
         CheckMark::Place::Setting, -1, -1, "initial_level", "initial_level: 9"},
        {"a column outside the reader's range",
         [](QuizSource& s) {
             s.columns = {1, 0};
         },
         CheckMark::Place::Setting, -1, -1, "columns", "columns"},
        {"no item in level 1",
         [](QuizSource& s) {
             // Moves levels 1 to 3 up to 2 to 4, so that level 1 is left without items. No single
             // cell is to blame, so the mark goes to the quiz.
             for (auto& item : s.items)
                 item.level = static_cast<std::int16_t>(item.level + 1);
         },
         CheckMark::Place::Quiz, -1, -1, "items", "items: level 1 has no items"},
    };
    for (const auto& fault : faults) {
        // A new quiz for each fault, so that one change cannot show up in the next case.
        QuizSource source = SmallQuiz();
        fault.spoil(source);
        const QuizCheck check = CheckQuiz(source, "ANIMAUX", "/tmp");
        ASSERT_FALSE(check.ok()) << fault.name;
        ASSERT_FALSE(check.marks.empty()) << fault.name;
        // Only the first mark is compared; a fault may bring further marks after it.
        const CheckMark& mark = check.marks.front();
        EXPECT_EQ(mark.place, fault.place) << fault.name << ": " << mark.message;
        EXPECT_EQ(mark.row, fault.row) << fault.name;
        EXPECT_EQ(mark.column, fault.column) << fault.name;
        if (fault.place != CheckMark::Place::Cell) {
            EXPECT_EQ(mark.key, fault.key) << fault.name << ": " << mark.message;
        }
        EXPECT_TRUE(mark.message.starts_with(fault.messageStart))
            << fault.name << ": " << mark.message;
    }
}

TEST(QuizCheckTest, BlankRowsAreLeftOutAndTheRowsAfterThemStillNamed) {
    QuizSource source = SmallQuiz();
    // The copy gives the blank row a valid level, so only its texts are empty. "l'élan" moves from
    // index 3 to 4, and the second blank row ends the list at eight rows.
    source.items.insert(source.items.begin() + 1, source.items[0]);
    source.items[1].fields = {"", ""};
    source.items.push_back(source.items[1]);
    source.items[4].fields[1] = "";  // l'élan, after the blank row
    const QuizCheck check = CheckQuiz(source, "ANIMAUX", "/tmp");
    ASSERT_EQ(check.marks.size(), 1u);
    // The mark counts rows as the author's source has them, with the blank one included. Counted
    // after the blank rows are dropped it would be 3 and point to the wrong row.
    EXPECT_EQ(check.marks[0].row, 4);
    source.items[4].fields[1] = "elk";
    const QuizCheck fixed = CheckQuiz(source, "ANIMAUX", "/tmp");
    ASSERT_TRUE(fixed.ok());
    // The checked source holds the six real items, without the two blank rows.
    EXPECT_EQ(fixed.source.items.size(), 6u);
}

// The editor's save and ardevo-make on the source it wrote (its fillers seeded from the content,
// as the save's): the same files.
TEST(QuizCheckTest, QuizFromNothingSavesTheBytesArdevoMakeBuildsFromItsSource) {
    // In the first format, and in the Unicode one that Greek letters take the quiz into.
    const std::vector<std::vector<SourceItem>> itemSets = {
        {{0, 1, {"janvier", "January"}, {}},
         {0, 2, {"février", "February"}, {}},
         {0, 3, {"août", "August"}, {}},
         {0, 3, {"", ""}, {}}},
        {{0, 1, {"Ιανουάριος", "janvier"}, {}}, {0, 2, {"Αύγουστος", "août"}, {}}},
    };
    // The first set ends in a blank row, so the saved source must also build the same files when a
    // row was left out.
    for (const auto& items : itemSets) {
        test::TempDir folder;
        QuizSource source = NewQuizSource({2026, 12, 25});
        source.title = "Les mois";
        source.dataName = "MOIS";
        source.items = items;
        const QuizCheck check = CheckQuiz(source, "MOIS", folder.path());
        // The message after the assertion is evaluated only when it fails, so front() is not
        // called on an empty list of marks.
        ASSERT_TRUE(check.ok()) << check.marks.front().message;
        ASSERT_TRUE(SaveCheckedQuiz(check, folder / "MOIS.INW", true).ok());

        test::TempDir made;
        // Only the two source files are copied. The three files compared below can then come from
        // the tool alone, not from the editor's save.
        std::filesystem::copy(folder / "MOIS.toml", made / "MOIS.toml");
        std::filesystem::copy(folder / "MOIS.tsv", made / "MOIS.tsv");
        const auto run = test::RunMake({(made / "MOIS.toml").string()}, made.path());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* name : {"MOIS.INW", "MOIS.INT", "MOIS.DIC"}) {
            // Two empty files would compare as equal, so the saved one must have content first.
            EXPECT_FALSE(ReadBytes(folder / name).empty()) << name;
            EXPECT_EQ(ReadBytes(folder / name), ReadBytes(made / name))
                << name << " " << items[0].fields[0];
        }
        // The same content, the same bytes: the seed comes from the texts.
        EXPECT_EQ(CheckQuiz(source, "MOIS", folder.path()).built->quizFile, check.built->quizFile);
    }
}

}  // namespace
}  // namespace ardevo
