/*
 * Plays short drills with a recorder connected and checks what the engine reports for each answer
 * and each cycle end. The fixture points the global Recorder at a fake that keeps the reports in
 * two lists. The tests note what Session shows before they answer, since answering moves it on,
 * and compare the lists with those notes afterwards. Cycle length and minimum are chosen by each
 * test to decide whether a cycle can end at all.
 */
#include "engine/answer_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

using std::chrono::system_clock;

// Keeps copies, because the references it is handed need not outlive the call.
class FakeRecorder : public AnswerRecorder {
public:
    void RecordAnswer(const AnsweredQuestion& answer) override { answers.push_back(answer); }
    void RecordCycle(const CycleResult& cycle) override { cycles.push_back(cycle); }
    std::vector<AnsweredQuestion> answers;
    std::vector<CycleResult> cycles;
};

// The drill driven as the main dialog drives it, a fake record connected.
class AnswerRecordTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Recorder is a plain pointer to a member of this fixture, so it must be cleared again
        // before the fixture is destroyed.
        Recorder = &recorder;
    }
    void TearDown() override {
        // Disconnected before the base class tears down, in the reverse order of SetUp, so nothing
        // done there reaches the recorder.
        Recorder = nullptr;
        SessionTest::TearDown();
    }
    // Changes its own copy of the quiz, so a caller can use the original again. The info must be
    // present, as it is dereferenced without a test.
    QuizFiles Write(TestQuiz quiz, std::int16_t perCycle, std::int16_t minimum) {
        quiz.quiz.info->questionsPerCycle = perCycle;
        quiz.quiz.info->minRightAnswers = minimum;
        return WriteTestQuiz(Dir(), "QUIZ", std::move(quiz));
    }
    FakeRecorder recorder;
};

TEST_F(AnswerRecordTest, EachAnswerIsRecordedAsJudgedWithWhatWasShown) {
    // One right answer out of three reaches neither the minimum of 5 nor the end of a 5-question
    // cycle, which is why no cycle may be recorded at the end.
    const QuizFiles files = Write(BasicQuiz(2, 3), 5, 5);
    const auto before = system_clock::now();
    StartOn(files);
    struct Asked {
        std::int16_t item;
        std::string prompt, expected;
    };
    std::vector<Asked> asked;
    for (const char* typed : {"", "right  ", "wrong"}) {
        asked.push_back({Session->ItemNumber, Session->Prompt, Session->ExpectedAnswer});
        // The text "right  " is only a marker: it is replaced by the current expected answer plus
        // two blanks. The other two are typed as they stand.
        Answer(std::string(typed) == "right  " ? Session->ExpectedAnswer + "  " : typed);
    }
    const auto after = system_clock::now();

    ASSERT_EQ(recorder.answers.size(), 3u);
    const AnswerVerdict verdicts[] = {AnswerVerdict::Wrong, AnswerVerdict::Right,
                                      AnswerVerdict::Wrong};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AnsweredQuestion& a = recorder.answers[i];
        EXPECT_EQ(a.learner, UserName);
        EXPECT_EQ(a.quiz.quizFile, Session->QuizFileName);
        EXPECT_EQ(a.quiz.indexFile, Session->IndexFileName);
        EXPECT_EQ(a.quiz.dictionaryFile, Session->ItemFileName);
        EXPECT_EQ(a.item, asked[i].item);
        EXPECT_EQ(a.column, 1);
        EXPECT_EQ(a.question, asked[i].prompt);
        EXPECT_EQ(a.expected, asked[i].expected);
        EXPECT_EQ(a.verdict, verdicts[i]);
        EXPECT_EQ(a.level, 1);
        EXPECT_GE(a.timeToAnswer.count(), 0);
        // Both bounds are inclusive, since clock readings taken this close together can be equal.
        EXPECT_LE(before, a.when);
        EXPECT_LE(a.when, after);
    }
    // The typed text as read, its trailing blanks kept; the item is the one the prompt names.
    EXPECT_EQ(recorder.answers[1].typed, asked[1].expected + "  ");
    EXPECT_EQ(recorder.answers[2].typed, "wrong");
    for (const Asked& a : asked)
        EXPECT_NE(a.prompt.find("Q" + std::to_string(a.item)), std::string::npos) << a.prompt;
    EXPECT_TRUE(recorder.cycles.empty());
}

TEST_F(AnswerRecordTest, EachColumnOfAnItemIsAnAnswerOfItsOwn) {
    // With 9 questions and a minimum of 9, three answers cannot end the cycle and move the drill
    // off the item.
    const QuizFiles files = Write(RowsQuiz(3), 9, 9);
    StartOn(files);
    const std::int16_t item = Session->ItemNumber;
    for (int i = 0; i < 3; ++i)
        AnswerRight();
    ASSERT_EQ(recorder.answers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.answers[i].item, item);
        // Columns count from 1 while the answers start at field 2: the first answer is column 1
        // and Field(item, 2), the third is column 3 and Field(item, 4).
        EXPECT_EQ(recorder.answers[i].column, i + 1);
        EXPECT_EQ(recorder.answers[i].expected, Field(item, i + 2));
    }
}

// Every way a cycle ends, with the counts as they stood before the return to a new cycle.
TEST_F(AnswerRecordTest, EachCycleEndIsRecordedWithItsCounts) {
    struct Case {
        const char* name;
        int levels;
        int initial;
        std::int16_t perCycle, minimum;
        std::string answers;  // R right, W wrong
        std::vector<CycleResult> expected;
    };
    // Learner and quiz stay unset here; the loop below checks them against UserName and Session
    // instead.
    const auto result = [](int level, int asked, int right, CycleEnd end, bool valid) {
        CycleResult r;
        r.level = level;
        r.asked = asked;
        r.right = right;
        r.wrong = asked - right;
        r.end = end;
        r.scoreValid = valid;
        return r;
    };
    // In the first case W, R, R reaches the minimum of 2 after 3 questions and passes level 1,
    // then R, R passes level 2, the top. The second starts at level 2, so its score is not valid
    // when R, W uses up the two questions.
    const std::vector<Case> cases = {
        {"PassThenTopPass",
         2,
         1,
         5,
         2,
         "WRRRR",
         {result(1, 3, 2, CycleEnd::LevelPassed, true),
          result(2, 2, 2, CycleEnd::TopLevelPassed, true)}},
        {"UsedUpFromAnInvalidStart",
         2,
         2,
         2,
         2,
         "RW",
         {result(2, 2, 1, CycleEnd::CycleUsedUp, false)}},
        // No question a cycle: the pass leaves an empty cycle that ends at once, unrecorded.
        {"PassWithNoQuestionsLeft",
         2,
         1,
         0,
         1,
         "R",
         {result(1, 1, 1, CycleEnd::LevelPassed, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the lists of the previous case. The object keeps its address, so Recorder still
        // points to it.
        recorder = {};
        TestQuiz quiz = BasicQuiz(c.levels, 2);
        quiz.index.initialLevel = static_cast<std::int16_t>(c.initial);
        StartOn(Write(quiz, c.perCycle, c.minimum));
        // Replies held ready for the comment prompt that follows when a score enters the ranking.
        view.comments.assign(4, "x");
        for (char a : c.answers)
            a == 'R' ? AnswerRight() : AnswerWrong();
        // Must stop the test on a mismatch, as the loop indexes both lists by the expected size.
        ASSERT_EQ(recorder.cycles.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const CycleResult& got = recorder.cycles[i];
            const CycleResult& want = c.expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.level, want.level);
            EXPECT_EQ(got.asked, want.asked);
            EXPECT_EQ(got.right, want.right);
            EXPECT_EQ(got.wrong, want.wrong);
            EXPECT_EQ(got.end, want.end);
            EXPECT_EQ(got.scoreValid, want.scoreValid);
            EXPECT_EQ(got.learner, UserName);
            EXPECT_EQ(got.quiz.quizFile, Session->QuizFileName);
        }
        // The answer that ends a cycle is recorded as an answer too, so the count matches the
        // letters played.
        EXPECT_EQ(recorder.answers.size(), c.answers.size());
    }
}

}  // namespace
}  // namespace ardevo::testing
