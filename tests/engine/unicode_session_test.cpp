#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "engine/truncated_text.h"
#include "files/code_page.h"
#include "files/unicode_ranking_file.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class UnicodeSessionTest : public SessionTest {
protected:
    // One level of two items; two right answers pass it and enter the list in second place.
    QuizFiles RankingQuiz() {
        TestQuiz quiz = UnicodeQuiz(1, 2);
        quiz.quiz.info->questionsPerCycle = 2;
        quiz.quiz.info->minRightAnswers = 2;
        quiz.index.ranking.scores = {{2, 5}, {1, 1}, {1, 0}};
        return WriteTestQuiz(Dir(), "QUIZ", quiz);
    }
    UnicodeRankingRead RankingOnDisk() {
        return ReadUnicodeRankingFile(ReadBytes(Dir() / "QUIZ.SCO"), 3);
    }
};

// A quiz of the second format opens with every text as it is written, in any script.
TEST_F(UnicodeSessionTest, ASecondFormatQuizOpensWithItsTextsInEveryScript) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", UnicodeQuiz()));
    EXPECT_EQ(Session->Format, QuizFormat::Unicode);
    EXPECT_EQ(Session->Version, "2.00");
    EXPECT_EQ(Session->Title, "Города России");
    EXPECT_EQ(Session->TitleLen, 13);
    std::string info;
    Session->FormatInfoLine(info);
    EXPECT_EQ(info, "Cœur - l’eau - Ελληνικά - Русский. ");
    const auto& words = UnicodeWords();
    for (std::int16_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Session->AnswerCursor = 0;
        Session->PickItem(i);
        EXPECT_EQ(Session->Prompt,
                  "Переведите « " + words[static_cast<std::size_t>(i)].question + " »");
        EXPECT_EQ(Session->ExpectedAnswer, words[static_cast<std::size_t>(i)].answer);
    }
    // The list made for it has the second format's layout: 161 bytes an entry.
    EXPECT_EQ(ReadBytes(Dir() / "QUIZ.SCO").size(), 3u * UnicodeRankingEntrySize);
    EXPECT_EQ(Session->RankingList().RowAt(0).name, "Анна");
    EXPECT_EQ(Session->RankingList().RowAt(1).name, "Βασίλης");
}

// A learner's name and comment go into the list in their own script, and come back out of the
// file as they were typed; what the fields cannot hold is cut between two characters.
TEST_F(UnicodeSessionTest, ACyrillicNameAndCommentRoundTripThroughTheList) {
    struct Case {
        const char* name;
        std::string learner, comment;
        std::string storedName, storedComment;
    };
    const std::vector<Case> cases = {
        {"Fits", "Борис Пастернак", "Отлично!", "Борис Пастернак", "Отлично!"},
        // 25 and 22 characters, two bytes each: cut to 20 and 18 characters, not 40 bytes.
        {"TooLong", "Александра Котельникова", "Очень хорошо, спасибо", "Александра Котельник",
         "Очень хорошо, спас"},
        {"FourBytes", "𝔸𝔹ℂ 水", "😀 ok", "𝔸𝔹ℂ 水", "😀 ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Dir() / "QUIZ.SCO");
        const auto files = RankingQuiz();
        platform = FakePlatform();
        Start(files.quiz, c.learner);
        view.comments.push_back(c.comment);
        AnswerRight();
        AnswerRight();
        const auto read = RankingOnDisk();
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(read.entries.size(), 3u);
        EXPECT_EQ(RankingFieldText(read.entries[1].name), c.storedName);
        EXPECT_EQ(RankingFieldText(read.entries[1].comment), c.storedComment);
        EXPECT_EQ(read.entries[1].score, (ScoreRecord{1, 2}));
        // The entry the learner was pushed down from is still there, below.
        EXPECT_EQ(RankingFieldText(read.entries[2].name), "Βασίλης");

        // Opened again, the list shows the entry as the file keeps it.
        platform = FakePlatform();
        Start(files.quiz, "Анна");
        ASSERT_EQ(Session->Loaded, 1);
        EXPECT_EQ(Session->RankingList().RowAt(1).name, c.storedName);
        EXPECT_EQ(Session->RankingList().RowAt(1).comment, c.storedComment);
    }
}

// Judging composes both texts: a letter typed as its base and a combining accent (as some
// input methods send it) is the precomposed letter of the quiz, in either format.
TEST_F(UnicodeSessionTest, ADecomposedAnswerIsJudgedRight) {
    struct Case {
        const char* name;
        QuizFormat format;
        std::string expected;  // UTF-8
        std::string typed;
        bool right;
    };
    const std::vector<Case> cases = {
        {"FirstFormat", QuizFormat::CodePage, "été", "e\u0301te\u0301", true},
        {"SecondFormat", QuizFormat::Unicode, "źdźbło", "z\u0301dz\u0301bło  ", true},
        {"Greek", QuizFormat::Unicode, "καρδιά", "καρδια\u0301", true},
        {"AnotherAccent", QuizFormat::Unicode, "źdźbło", "z\u0300dz\u0301bło", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        TestQuiz quiz = c.format == QuizFormat::Unicode ? UnicodeQuiz() : BasicQuiz();
        for (auto& record : quiz.records) {
            record[1] = c.format == QuizFormat::Unicode ? c.expected : *Utf8ToOem(c.expected);
        }
        platform = FakePlatform();
        StartOn(WriteTestQuiz(dir, "QUIZ", quiz));
        ASSERT_EQ(Session->ExpectedAnswer, c.expected);
        Answer(c.typed);
        EXPECT_EQ(RightAnswers, c.right ? 1 : 0);
        EXPECT_EQ(WrongAnswers, c.right ? 0 : 1);
    }
}

}  // namespace
}  // namespace ardevo::testing
