// Saving a quiz built from its source: new, over itself with the same or another content, and
// refused.
#include "authoring/quiz_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <sys/stat.h>

#include "authoring/quiz_loader.h"
#include "authoring/source_reader.h"
#include "files/ranking_file.h"
#include "tests/authoring/saved_quiz_source.h"
#include "tests/support/file_bytes.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            names.insert(fs::relative(entry.path(), folder).generic_string());
    }
    return names;
}

std::map<std::string, Bytes> Contents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    for (const auto& name : Names(folder))
        contents[name] = ReadBytes(folder / name);
    return contents;
}

bool Holds(const Bytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The quiz as the program would open it holds `answer`.
void ExpectQuizAnswers(const fs::path& quiz, const std::string& answer) {
    const auto load = LoadQuiz(quiz);
    ASSERT_TRUE(load.quiz) << load.error;
    EXPECT_TRUE(Holds(load.quiz->dictionary, answer)) << quiz;
}

TEST(SaveQuizTest, ANewQuizOpensAndItsSourceBuildsItAgainToTheByte) {
    TemporaryFolder dir;
    const QuizSource source = CapitalsSource();
    QuizSaveRequest request;
    request.folder = dir / "a";
    request.baseName = "capitales";
    request.writeSource = true;
    const auto saved = SaveQuiz(source, request);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.dataName, "capitales");
    EXPECT_EQ(saved.quiz, dir / "a/capitales.INW");
    EXPECT_EQ(Names(dir / "a"),
              (std::set<std::string>{"capitales.INW", "capitales.INT", "capitales.DIC",
                                     "capitales.toml", "capitales.tsv"}));
    ExpectQuizAnswers(saved.quiz, "Rome");

    // The source written beside, read back as ardevo-make reads it, saves the same bytes.
    const auto read = ReadQuizSource(dir / "a/capitales.toml", {2000, 1, 1});
    ASSERT_TRUE(read.ok());
    request.folder = dir / "b";
    request.writeSource = false;
    ASSERT_TRUE(SaveQuiz(read.source, request).ok());
    for (const char* name : {"capitales.INW", "capitales.INT", "capitales.DIC"})
        EXPECT_EQ(ReadBytes(dir / "a" / name), ReadBytes(dir / "b" / name)) << name;

    // A seed given gives the fillers of that seed.
    request.folder = dir / "c";
    request.seed = 5;
    ASSERT_TRUE(SaveQuiz(source, request).ok());
    RandomGenerator five(5);
    EXPECT_EQ(ReadBytes(dir / "c/capitales.INW"), BuildQuiz(source, five).quiz->quizFile);
    EXPECT_NE(ReadBytes(dir / "c/capitales.INW"), ReadBytes(dir / "a/capitales.INW"));
}

// Saved over and over, the quiz names whole data files of its content, under its data name
// while the content stays and under a fresh one when it changes, the old ones removed; the
// ranking list and the configuration, named after the quiz file, are never touched.
TEST(SaveQuizTest, SavingOverKeepsTheLearnersFilesAndLeavesNoOldData) {
    struct Step {
        const char* rome;
        const char* dataSuffix;  // after the data name
    };
    const Step steps[] = {{"Rome", ""},   {"Rome", ""}, {"Roma", "-2"},
                          {"Roma", "-2"}, {"Rom", ""},  {"Roma", "-2"}};
    for (const std::string data : {"capitales", "donnees/capitales"}) {
        SCOPED_TRACE(data);
        TemporaryFolder dir;
        const Bytes list = B("the learner's list");
        const Bytes configuration = B("the learner's configuration");
        WriteBytes(dir / "QUIZ.SCO", list);
        WriteBytes(dir / "QUIZ.CFG", configuration);
        Bytes lastQuiz;
        std::string lastRome;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.rome);
            QuizSource source = CapitalsSource(step.rome);
            source.dataName = data;
            const auto saved = SaveAsQuiz(source, dir.path());
            const std::string expected = data + step.dataSuffix;
            EXPECT_EQ(saved.dataName, expected);
            EXPECT_EQ(Names(dir.path()),
                      (std::set<std::string>{"QUIZ.INW", expected + ".INT", expected + ".DIC",
                                             "QUIZ.SCO", "QUIZ.CFG"}));
            EXPECT_EQ(ReadBytes(dir / "QUIZ.SCO"), list);
            EXPECT_EQ(ReadBytes(dir / "QUIZ.CFG"), configuration);
            ExpectQuizAnswers(dir / "QUIZ.INW", step.rome);
            // The same content saves the same bytes.
            if (lastRome == step.rome) {
                EXPECT_EQ(ReadBytes(dir / "QUIZ.INW"), lastQuiz);
            }
            lastQuiz = ReadBytes(dir / "QUIZ.INW");
            lastRome = step.rome;
        }
    }
}

// A list the new quiz would refuse for its length is carried over: every entry best first, the
// best of them in a shorter list, the new quiz's starting entries after them in a longer one.
TEST(SaveQuizTest, AListOfAnotherLengthIsCarriedOverToTheNewOne) {
    TemporaryFolder dir;
    SaveAsQuiz(CapitalsSource("Rome"), dir.path());
    const auto entry = [](std::int16_t level, std::int16_t score, const char* comment) {
        RankingEntry e;
        e.score = {level, score};
        e.name = MakeRankingField<RankingNameSize>("Léa");
        e.comment = MakeRankingField<RankingCommentSize>(comment);
        return e;
    };
    const std::vector<RankingEntry> learners = {entry(2, 2, "a"), entry(2, 1, "b"),
                                                entry(1, 2, "c")};
    WriteBytes(dir / "QUIZ.SCO", WriteRankingFile(learners));

    QuizSource longer = CapitalsSource("Rome");
    longer.rankingLength = 5;
    longer.rankingEntries = {{"Ardevo", 1, 2}, {"Zoé", 0, 0}};
    SaveAsQuiz(longer, dir.path());
    auto load = LoadQuiz(dir / "QUIZ.INW");
    ASSERT_TRUE(load.quiz && load.quiz->ranking) << load.error;
    std::vector<std::string> comments;
    for (const auto& e : *load.quiz->ranking)
        comments.push_back(RankingFieldText(e.comment) + RankingFieldText(e.name));
    // The fourth and fifth starting entries (the source gives two, the rest are empty) join in.
    EXPECT_EQ(comments, (std::vector<std::string>{"aLéa", "bLéa", "cLéa", "", ""}));

    QuizSource shorter = CapitalsSource("Rome");
    shorter.rankingLength = 2;
    SaveAsQuiz(shorter, dir.path());
    load = LoadQuiz(dir / "QUIZ.INW");
    ASSERT_TRUE(load.quiz && load.quiz->ranking) << load.error;
    EXPECT_EQ(*load.quiz->ranking, (std::vector<RankingEntry>{learners[0], learners[1]}));
}

// Data files another quiz of the folder names are never changed for this one: a save over leaves
// them, and a new quiz of other items takes a name of its own (of the same items, it shares them).
TEST(SaveQuizTest, DataFilesAnotherQuizNamesStay) {
    TemporaryFolder dir;
    SaveAsQuiz(CapitalsSource("Rome"), dir.path());
    fs::copy_file(dir / "QUIZ.INW", dir / "autre.inw");
    EXPECT_EQ(SaveAsQuiz(CapitalsSource("Roma"), dir.path()).dataName, "capitales-2");
    EXPECT_EQ(Names(dir.path()),
              (std::set<std::string>{"QUIZ.INW", "autre.inw", "capitales.INT", "capitales.DIC",
                                     "capitales-2.INT", "capitales-2.DIC"}));
    ExpectQuizAnswers(dir / "autre.inw", "Rome");
    ExpectQuizAnswers(dir / "QUIZ.INW", "Roma");

    QuizSaveRequest request = QuizRequest(dir.path());
    request.baseName = "nouveau";
    const struct {
        const char* rome;
        const char* dataName;
    } fresh[] = {{"Rom", "capitales-3"}, {"Rome", "capitales"}};
    for (const auto& c : fresh) {
        fs::remove(dir / "nouveau.INW");
        const auto saved = SaveQuiz(CapitalsSource(c.rome), request);
        EXPECT_EQ(saved.dataName, c.dataName);
        ExpectQuizAnswers(dir / "nouveau.INW", c.rome);
    }
    ExpectQuizAnswers(dir / "autre.inw", "Rome");
    ExpectQuizAnswers(dir / "QUIZ.INW", "Roma");
}

TEST(SaveQuizTest, ARefusedSaveChangesNothing) {
    TemporaryFolder dir;
    SaveAsQuiz(CapitalsSource("Rome"), dir.path());
    WriteBytes(dir / "QUIZ.SCO", B("list"));
    const auto before = Contents(dir.path());

    QuizSource mistaken = CapitalsSource("Roma");
    mistaken.items[1].fields.pop_back();
    const QuizSaveRequest request = QuizRequest(dir.path());
    auto refused = SaveQuiz(mistaken, request);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.diagnostics.empty());
    EXPECT_TRUE(refused.error.empty());
    EXPECT_EQ(Contents(dir.path()), before);

    ::chmod((dir / "QUIZ.INW").c_str(), 0444);
    refused = SaveQuiz(CapitalsSource("Roma"), request);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.diagnostics.empty());
    EXPECT_NE(refused.error.find("read-only"), std::string::npos) << refused.error;
    EXPECT_EQ(Contents(dir.path()), before);
}

}  // namespace
}  // namespace ardevo::testing
