#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ciclo_domande.h"
#include "engine/program_state.h"
#include "history/history_recorder.h"
#include "history/review_answers.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

// A drill with misses kept in a real history database, then "Revoir mes erreurs": the items
// missed come first, and the review's own answers are kept too.
class ReviewDrillTest : public SessionTest {
protected:
    void TearDown() override {
        PastPractice = nullptr;
        Recorder = nullptr;
        practice_.reset();
        recorder_.reset();
        SessionTest::TearDown();
    }
    void ConnectHistory() {
        recorder_ = std::make_unique<HistoryRecorder>(LearnerFolder() / "history.sqlite",
                                                      HistoryOptions{}, [](const std::string&) {});
        ASSERT_TRUE(recorder_->Open());
        practice_ = std::make_unique<HistoryPractice>(*recorder_);
        Recorder = recorder_.get();
        PastPractice = practice_.get();
    }

    std::unique_ptr<HistoryRecorder> recorder_;
    std::unique_ptr<HistoryPractice> practice_;
};

TEST_F(ReviewDrillTest, TheItemsMissedAreAskedFirst) {
    ConnectHistory();
    TestQuiz quiz = BasicQuiz(1, 8);
    quiz.quiz.info->questionsPerCycle = 7;
    quiz.quiz.info->minRightAnswers = 99;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));

    // Six answers of a cycle of seven, every other one missed; the items drawn at random. An
    // item's last answer tells whether it is a mistake to review.
    std::map<std::int16_t, bool> lastRight;
    for (int i = 0; i < 6; ++i) {
        lastRight[Session->ItemNumber] = i % 2 != 0;
        i % 2 == 0 ? AnswerWrong() : AnswerRight();
    }
    std::vector<std::int16_t> missed, knownRight;
    for (const auto& [item, right] : lastRight)
        (right ? knownRight : missed).push_back(item);
    ASSERT_FALSE(missed.empty());

    ASSERT_TRUE(Cycle->StartReview(std::chrono::system_clock::now()));
    Cycle->NextQuestion();
    std::vector<std::int16_t> asked;
    const std::int16_t questions = QuestionsInCycle();
    for (int i = 0; i < questions; ++i) {
        asked.push_back(Session->ItemNumber);
        AnswerRight();
    }
    ASSERT_GE(asked.size(), missed.size());
    std::vector<std::int16_t> first(asked.begin(),
                                    asked.begin() + static_cast<std::ptrdiff_t>(missed.size()));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, missed) << ::testing::PrintToString(asked);
    // The rest are items never asked before.
    for (std::size_t i = missed.size(); i < asked.size(); ++i) {
        EXPECT_EQ(std::count(knownRight.begin(), knownRight.end(), asked[i]), 0) << asked[i];
        EXPECT_EQ(std::count(missed.begin(), missed.end(), asked[i]), 0) << asked[i];
    }
    EXPECT_EQ(platform.MessageTexts().back(), "Révision terminée : " + std::to_string(questions) +
                                                  " justes sur " + std::to_string(questions) + ".");
    // Put right, the mistakes are not due again today.
    if (Cycle->StartReview(std::chrono::system_clock::now())) {
        Cycle->NextQuestion();
        EXPECT_EQ(std::count(missed.begin(), missed.end(), Session->ItemNumber), 0);
    }
}

}  // namespace
}  // namespace ardevo::testing
