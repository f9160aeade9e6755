#include "history/review_answers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "history/history_recorder.h"
#include "tests/history/history_rows.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

using Clock = std::chrono::system_clock;

Clock::time_point At(std::int64_t ms) {
    return Clock::time_point(std::chrono::milliseconds(ms));
}

// Only the learner's own answers to this very quiz come back, in time order whatever order
// they were added in, a tolerated answer as right.
TEST(ReviewAnswersTest, TheLearnersAnswersToTheQuizInTimeOrder) {
    TemporaryFolder folder;
    std::string reason;
    auto db = HistoryDatabase::Open(folder / "history.sqlite", {}, reason);
    ASSERT_TRUE(db) << reason;
    const auto add = [&](const std::string& learner, int item, std::int64_t ms,
                         AnswerVerdict verdict, const char* hash) {
        AnsweredQuestion answer = SomeAnswer(learner, item);
        answer.when = At(ms);
        answer.verdict = verdict;
        ASSERT_TRUE(db->AddAnswer(answer, hash, reason)) << reason;
    };
    add("Léa", 4, 1767225600123, AnswerVerdict::Wrong, "aaaa");
    add("Léa", 2, 1767225500000, AnswerVerdict::Tolerated, "aaaa");
    add("Léa", 4, 1767312000999, AnswerVerdict::Right, "aaaa");
    add("Tom", 5, 1767225600000, AnswerVerdict::Wrong, "aaaa");
    add("Léa", 6, 1767225600000, AnswerVerdict::Wrong, "bbbb");

    const auto answers = ReviewAnswers(*db, "Léa", "aaaa", reason);
    ASSERT_TRUE(answers) << reason;
    EXPECT_EQ(*answers, (std::vector<PastAnswer>{{2, At(1767225500000), true},
                                                 {4, At(1767225600123), false},
                                                 {4, At(1767312000999), true}}));
    EXPECT_EQ(ReviewAnswers(*db, "Nobody", "aaaa", reason), std::vector<PastAnswer>{});

    // A time that is no time is skipped, not read as 1970.
    ASSERT_EQ(sqlite3_exec(db->Handle(), "UPDATE answers SET answered_at = 'soon' WHERE item = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(ReviewAnswers(*db, "Léa", "aaaa", reason)->size(), 2u);
}

// The engine's reader names the learner in UTF-8 and the quiz by its files, as the
// recorder stored them; with no database open there is nothing to read.
TEST(ReviewAnswersTest, ThePracticeReaderFindsWhatTheRecorderKept) {
    TemporaryFolder folder;
    const RecordedQuiz quiz{folder / "Q.INW", folder / "Q.INT", folder / "Q.DIC"};
    for (const auto& file : {quiz.quizFile, quiz.indexFile, quiz.dictionaryFile})
        WriteBytes(file, B("quiz"));
    HistoryRecorder recorder(folder / "history.sqlite", {}, [](const std::string&) {});
    HistoryPractice practice(recorder);
    EXPECT_EQ(practice.AnswersTo("Ana", quiz), std::nullopt);
    ASSERT_TRUE(recorder.Open());
    AnsweredQuestion answer = SomeAnswer("Anaï", 3);
    answer.quiz = quiz;
    answer.when = At(1767225600000);
    answer.verdict = AnswerVerdict::Wrong;
    recorder.RecordAnswer(answer);
    EXPECT_EQ(practice.AnswersTo("Anaï", quiz),
              (std::vector<PastAnswer>{{3, At(1767225600000), false}}));
}

}  // namespace
}  // namespace ardevo::testing
