#include "engine/review_series.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/answer_record.h"
#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

const Clock::time_point kNow = Clock::time_point(std::chrono::hours(24 * 20000));

Clock::time_point DaysAgo(int days) {
    return kNow - std::chrono::hours(24) * days;
}

// The learner's past answers as the test gives them; nothing to read when `answers` is unset.
class FakeHistory : public PracticeHistory {
public:
    std::optional<std::vector<PastAnswer>> answers = std::vector<PastAnswer>{};
    std::vector<std::string> learners;
    std::optional<std::vector<PastAnswer>> AnswersTo(const std::string& learner,
                                                     const RecordedQuiz&) override {
        learners.push_back(learner);
        return answers;
    }
};

class ReviewSeriesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        PastPractice = &history;
    }
    void TearDown() override {
        PastPractice = nullptr;
        SessionTest::TearDown();
    }

    // Three levels of four items, started at level 2 (items 4 to 7), five questions a cycle,
    // three right to pass; a list any score would enter.
    void StartAtLevelTwo(TestQuiz quiz = BasicQuiz(3, 4)) {
        quiz.index.initialLevel = 2;
        quiz.index.ranking.scores = {{0, 0}, {0, 0}, {0, 0}};
        files_ = WriteTestQuiz(Dir(), "QUIZ", quiz);
        StartOn(files_);
        indexBefore_ = ReadBytes(files_.index);
        rankingBefore_ = ReadBytes(Dir() / "QUIZ.SCO");
    }
    // The menu command: the series, then its first question, as the main dialog asks it.
    bool Review() {
        if (!Cycle->StartReview(kNow))
            return false;
        view.UpdateStatus();
        Cycle->NextQuestion();
        return true;
    }
    void ExpectNoFileWritten() {
        EXPECT_EQ(ReadBytes(files_.index), indexBefore_);
        EXPECT_EQ(ReadBytes(Dir() / "QUIZ.SCO"), rankingBefore_);
    }
    std::vector<std::int16_t> Status() const {
        return {QuestionsInCycle(), QuestionsAsked, RightAnswers, WrongAnswers, QuestionsRemaining};
    }

    FakeHistory history;
    QuizFiles files_;
    Bytes indexBefore_, rankingBefore_;
};

// Due items first, most forgotten first, then new items of the level; a miss of a level above
// never comes. Three right answers pass no level, and the end neither ranks nor writes.
TEST_F(ReviewSeriesTest, TheSeriesIsAskedInItsOrderAndCountsItself) {
    StartAtLevelTwo();
    history.answers = std::vector<PastAnswer>{
        {6, DaysAgo(1), false}, {1, DaysAgo(3), false}, {10, DaysAgo(2), false}};
    ASSERT_TRUE(Review());
    EXPECT_EQ(history.learners, std::vector<std::string>{"Léa"});
    EXPECT_EQ(Status(), (std::vector<std::int16_t>{5, 0, 0, 0, 5}));
    EXPECT_EQ(ScoreValid, 0);

    std::vector<std::int16_t> asked;
    const std::string answers = "RWRRR";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        asked.push_back(Session->ItemNumber);
        if (i == 2) {
            EXPECT_EQ(Status(), (std::vector<std::int16_t>{5, 2, 1, 1, 3}));
        }
        answers[i] == 'R' ? AnswerRight() : AnswerWrong();
    }
    EXPECT_EQ(asked, (std::vector<std::int16_t>{1, 6, 4, 5, 7}));
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"La réponse juste est \"" + Field(6, 2) + "\"",
                                        "Révision terminée : 4 justes sur 5."}));
    EXPECT_EQ(platform.messages.back().caption, "Message");
    for (const auto& call : view.calls)
        EXPECT_TRUE(call != "ShowRanking" && call != "AskRankingComment") << call;
    ExpectNoFileWritten();

    // The drill goes on as after a restart, at the initial level with its own counts.
    EXPECT_EQ(Cycle->Review(), nullptr);
    EXPECT_EQ(Session->Level, 2);
    EXPECT_EQ(Status(), (std::vector<std::int16_t>{5, 0, 0, 0, 5}));
}

// Every column of an item is asked before the next item; the series counts the questions.
TEST_F(ReviewSeriesTest, EveryColumnOfAnItemInTurn) {
    TestQuiz quiz = RowsQuiz(2);
    StartAtLevelTwo(quiz);
    history.answers = std::vector<PastAnswer>{{0, DaysAgo(1), false}};
    ASSERT_TRUE(Review());
    const std::int16_t questions = QuestionsInCycle();
    std::vector<std::pair<std::int16_t, std::int16_t>> asked;
    for (int i = 0; i < questions; ++i) {
        asked.push_back({Session->ItemNumber, Session->AskedColumn});
        AnswerRight();
    }
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked[0], (std::pair<std::int16_t, std::int16_t>{0, 1}));
    EXPECT_EQ(asked[1], (std::pair<std::int16_t, std::int16_t>{0, 2}));
    EXPECT_EQ(asked[2].second, 1);
    EXPECT_EQ(asked[3], (std::pair<std::int16_t, std::int16_t>{asked[2].first, 2}));
    EXPECT_EQ(questions % 2, 0);
    EXPECT_EQ(platform.MessageTexts().back(), "Révision terminée : " + std::to_string(questions) +
                                                  " justes sur " + std::to_string(questions) + ".");
    ExpectNoFileWritten();
}

TEST_F(ReviewSeriesTest, NothingToReviewIsSaidAndNothingChanges) {
    struct Case {
        const char* name;
        bool connected;
        std::optional<std::vector<PastAnswer>> answers;
        std::string told;
    };
    std::vector<PastAnswer> allKnown;
    for (int item = 0; item < 8; ++item)
        allKnown.push_back({item, kNow - std::chrono::minutes(5), true});
    const std::vector<Case> cases = {
        {"no history kept", false, std::vector<PastAnswer>{},
         "Aucun historique n'est tenu : il n'y a rien à revoir."},
        {"history unreadable", true, std::nullopt,
         "L'historique ne peut pas être lu : il n'y a rien à revoir."},
        {"nothing due, nothing new", true, allKnown,
         "Rien à revoir pour l'instant : aucune question n'est due et toutes celles du niveau "
         "ont déjà été posées."},
    };
    StartAtLevelTwo();
    AnswerRight();
    AnswerWrong();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PastPractice = c.connected ? &history : nullptr;
        history.answers = c.answers;
        platform.events.clear();
        const std::int16_t item = Session->ItemNumber;
        EXPECT_FALSE(Review());
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{c.told});
        EXPECT_EQ(Cycle->Review(), nullptr);
        EXPECT_EQ(Status(), (std::vector<std::int16_t>{5, 2, 1, 1, 3}));
        EXPECT_EQ(Session->ItemNumber, item);
    }
}

// A restart drops the series: the drill's own cycle again.
TEST_F(ReviewSeriesTest, ARestartEndsTheSeries) {
    StartAtLevelTwo();
    ASSERT_TRUE(Review());
    AnswerWrong();
    RestartSeries();
    EXPECT_EQ(Cycle->Review(), nullptr);
    EXPECT_EQ(Status(), (std::vector<std::int16_t>{5, 0, 0, 0, 5}));
    EXPECT_EQ(ScoreValid, 0);
}

}  // namespace
}  // namespace ardevo::testing
