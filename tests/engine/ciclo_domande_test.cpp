/*
 * Plays scripted series of right and wrong answers through the drill and checks what the learner
 * sees and which counts remain. A test writes a quiz, starts a session on it, answers, and then
 * reads the global counters, Session, and the events gathered by the fake platform and view. The
 * large table covers how a cycle ends: a level passed, the top level passed, or the questions used
 * up, with or without a place in the ranking. The remaining tests cover how an answer is compared,
 * how items are drawn, the restart, and the learner's tolerance.
 */
#include "engine/ciclo_domande.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/random_generator.h"
#include "files/ranking_file.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class CycleTest : public SessionTest {};

// A record is the level and then the right answers. No result in the table reaches {9, 9}, so this
// list keeps newcomers out.
const std::vector<ScoreRecord> StrongList = {{9, 9}, {9, 9}, {9, 9}};
// Even one right answer at level 1, {1, 1}, beats these zeros and takes first place.
const std::vector<ScoreRecord> WeakList = {{0, 0}, {0, 0}, {0, 0}};

// These texts are compared in full, accents and punctuation included, with the event kind in front
// as the platform's trace writes it.
const std::string NotValid =
    "message:Le score n'est pas valide parce que tu n'as pas dépassé même pas un niveau et n'as "
    "pas commencé au premier niveau.";
const std::string Passed = "message:Tu as dépassé le niveau";
const std::string TopIn = "message:Tu as dépassé le niveau maximum et t'es intégré dans la liste!";
const std::string TopOut =
    "message:Tu as dépassé le niveau maximum mais ne t'es pas intégré dans la liste!";
const std::string CycleIn = "message:Tu t'es intégré dans la liste!";
const std::string CycleOut = "message:Tu n'as pas dépassé le niveau, étudie plus!";
const std::string Comment = "comment";
const std::string Ranking = "ranking";
const std::string Beep = "beep";

// The defaults describe a drill of 3 levels, 5 questions a cycle and 3 right answers to pass. A
// row names what differs from that, and the state it expects once its last answer has been
// handled.
struct CycleCase {
    const char* name;
    int levels = 3;
    int initial = 1;
    std::int16_t perCycle = 5;
    std::int16_t minimum = 3;
    std::vector<ScoreRecord> list = StrongList;
    // Switches off the beep alone; the box with the right answer is still expected.
    bool soundOff = false;
    std::string answers;  // R right, W wrong
    // What the learner sees, "@" standing for the wrong-answer box of the last answer.
    std::vector<std::string> trace;
    std::int16_t level = 0;
    std::int16_t asked = 0;
    // Can fall below zero: with a cycle of 0 questions, two answers leave -2.
    std::int16_t remaining = 0;
    // Tells whether a score may enter the list: 1 when the series starts at level 1 or has passed
    // a level, otherwise 0.
    std::int16_t scoreValid = 1;
    // The result that entered the list, at its head (a weak list yields its first place): the
    // level reached and the right answers as they stood before the return to the initial level.
    std::optional<ScoreRecord> entered = std::nullopt;
};

// The pass is tested before the end of the cycle: in WWRRR the fifth answer is both the third
// right one and the last question, and only the pass is shown. From level 2, RR passes to level 3
// and makes the score valid, WW then enters {3, 0}, and the return to level 2 makes it invalid
// again. With a cycle of 0, a wrong answer takes the remaining count from 0 to -1 and the drill
// goes on; ending at zero or less would break the last row.
std::vector<CycleCase> Cases() {
    return {
        {.name = "LevelPassBelowTheTop",
         .answers = "RRR",
         .trace = {Passed},
         .level = 2,
         .asked = 0,
         .remaining = 5},
        {.name = "PassReachedOnTheLastQuestionIsAPassOnly",
         .answers = "WWRRR",
         .trace = {Beep, "@", Beep, "@", Passed},
         .level = 2,
         .asked = 0,
         .remaining = 5},
        {.name = "TopLevelIntoTheList",
         .levels = 1,
         .minimum = 2,
         .list = WeakList,
         .answers = "RR",
         .trace = {TopIn, Comment, Ranking},
         .level = 1,
         .asked = 0,
         .remaining = 5,
         .entered = ScoreRecord{1, 2}},
        {.name = "TopLevelNotIntoTheList",
         .levels = 1,
         .minimum = 2,
         .answers = "RR",
         .trace = {TopOut},
         .level = 1,
         .asked = 0,
         .remaining = 5},
        {.name = "EndOfCycleIntoTheList",
         .perCycle = 2,
         .list = WeakList,
         .answers = "RW",
         .trace = {Beep, "@", CycleIn, Comment, Ranking},
         .level = 1,
         .asked = 0,
         .remaining = 2,
         .entered = ScoreRecord{1, 1}},
        {.name = "EndOfCycleNotIntoTheList",
         .perCycle = 2,
         .answers = "RR",
         .trace = {CycleOut},
         .level = 1,
         .asked = 0,
         .remaining = 2},
        {.name = "EndOfCycleScoreNotValid",
         .initial = 2,
         .perCycle = 2,
         .list = WeakList,
         .answers = "RR",
         .trace = {NotValid},
         .level = 2,
         .asked = 0,
         .remaining = 2,
         .scoreValid = 0},
        {.name = "PassFromAnInvalidStartMakesTheScoreValid",
         .initial = 2,
         .perCycle = 2,
         .minimum = 2,
         .list = WeakList,
         .answers = "RRWW",
         .trace = {Passed, Beep, "@", Beep, "@", CycleIn, Comment, Ranking},
         .level = 2,
         .asked = 0,
         .remaining = 2,
         .scoreValid = 0,
         .entered = ScoreRecord{3, 0}},
        {.name = "WrongAnswerBeepsAndShowsTheRightOne",
         .answers = "W",
         .trace = {Beep, "@"},
         .level = 1,
         .asked = 1,
         .remaining = 4},
        {.name = "WrongAnswerWithoutSound",
         .soundOff = true,
         .answers = "W",
         .trace = {"@"},
         .level = 1,
         .asked = 1,
         .remaining = 4},
        {.name = "MinimumZeroEveryAnswerPasses",
         .minimum = 0,
         .answers = "WR",
         .trace = {Beep, "@", Passed, Passed},
         .level = 3,
         .asked = 0,
         .remaining = 5},
        {.name = "MinimumAboveTheCyclePassesNothing",
         .perCycle = 2,
         .minimum = 3,
         .answers = "RRRR",
         .trace = {CycleOut, CycleOut},
         .level = 1,
         .asked = 0,
         .remaining = 2},
        {.name = "CycleOfZeroEndsRightAfterAPass",
         .perCycle = 0,
         .minimum = 1,
         .answers = "R",
         .trace = {Passed, CycleOut},
         .level = 1,
         .asked = 0,
         .remaining = 0},
        {.name = "CycleOfZeroNeverRunsOutByCounting",
         .perCycle = 0,
         .minimum = 9,
         .answers = "WW",
         .trace = {Beep, "@", Beep, "@"},
         .level = 1,
         .asked = 2,
         .remaining = -2},
    };
}

TEST_F(CycleTest, EveryMessageComesFromItsTrigger) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps its quiz and its ranking file apart from those of the
        // others.
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        TestQuiz quiz = BasicQuiz(c.levels, 2);
        // The info comes from the default quiz, so it is the same for each case before the cycle
        // length and minimum are set.
        quiz.quiz.info = BasicQuiz().quiz.info;
        quiz.index.maxLevel = static_cast<std::int16_t>(c.levels);
        // The table gets one entry for each level, in step with maxLevel above.
        quiz.index.levelTable.resize(static_cast<std::size_t>(c.levels));
        quiz.index.initialLevel = static_cast<std::int16_t>(c.initial);
        quiz.quiz.info->questionsPerCycle = c.perCycle;
        quiz.quiz.info->minRightAnswers = c.minimum;
        quiz.index.ranking.scores = c.list;
        // A fresh platform drops the events of the previous case, which would otherwise stand at
        // the front of this trace.
        platform = FakePlatform();
        StartOn(WriteTestQuiz(dir, "QUIZ", quiz));
        // Read before the first answer, to show later that an invalid score leaves the file
        // untouched.
        const Bytes rankingBefore = ReadBytes(dir / "QUIZ.SCO");
        if (c.soundOff)
            SoundOn = 0;

        // One reply is queued for each comment the trace expects. This comes before the answers,
        // because the prompt appears while an answer is being handled.
        for (const auto& step : c.trace) {
            if (step == Comment)
                view.comments.push_back("bien");
        }
        for (char a : c.answers) {
            if (a == 'R') {
                AnswerRight();
            } else {
                AnswerWrong();
            }
        }
        // The wrong-answer box names the answer that was expected at that moment, which the
        // trace shows; check its form and caption here and its place in the list below.
        std::vector<std::string> trace = platform.Trace();
        // Trace and events are walked with one index, which relies on the trace having one entry
        // for each event, in the same order.
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const auto& e = platform.events[i];
            if (e.kind != "message")
                continue;
            // Which item is asked depends on the random draw, so the box is recognised by its
            // opening words and replaced by "@" to fit a fixed table.
            if (e.text.rfind("La réponse juste est \"", 0) == 0) {
                EXPECT_EQ(e.caption, "Erreur");
                EXPECT_EQ(e.text.back(), '"');
                trace[i] = "@";
            } else {
                EXPECT_EQ(e.caption, "Message") << e.text;
            }
            EXPECT_EQ(e.icon, MessageIcon::Exclamation) << e.text;
        }
        EXPECT_EQ(trace, c.trace);
        EXPECT_EQ(Session->Level, c.level);
        EXPECT_EQ(QuestionsAsked, c.asked);
        EXPECT_EQ(QuestionsRemaining, c.remaining);
        EXPECT_EQ(RightAnswers + WrongAnswers, QuestionsAsked);
        EXPECT_EQ(ScoreValid, c.scoreValid);
        // No ranking test without a valid score.
        if (c.trace == std::vector<std::string>{NotValid}) {
            // This case starts from the weak list, so a ranking test would have let the score in
            // and changed the file.
            EXPECT_EQ(ReadBytes(dir / "QUIZ.SCO"), rankingBefore);
        }
        if (c.entered) {
            // Must stop here when the list is empty, since front() on an empty list is undefined.
            ASSERT_FALSE(Session->RankingEntries().empty());
            EXPECT_EQ(Session->RankingEntries().front().score, *c.entered);
            EXPECT_EQ(RankingPosition, 1);
        }
    }
}

TEST_F(CycleTest, WrongAnswerBoxQuotesTheExpectedAnswer) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    // Copied before answering, because the session has moved to the next question by the time the
    // box is checked.
    const std::string expected = Session->ExpectedAnswer;
    AnswerWrong();
    ASSERT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"La réponse juste est \"" + expected + "\""});
    EXPECT_EQ(LastAnswerWrong, 1);
}

TEST_F(CycleTest, OnlyTrailingBlanksAreForgiven) {
    TestQuiz quiz = BasicQuiz();
    // With 100 questions and 100 right answers needed, the five answers stay inside one cycle and
    // the counters only grow.
    quiz.quiz.info->minRightAnswers = 100;
    quiz.quiz.info->questionsPerCycle = 100;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    struct Case {
        const char* name;
        // A function rather than a text, because the expected answer is known only when the
        // question is up and changes after each answer.
        std::string (*typed)(const std::string& expected);
        bool right;
    };
    const Case cases[] = {
        {"Exact", [](const std::string& e) { return e; }, true},
        {"TrailingBlanks", [](const std::string& e) { return e + "   "; }, true},
        {"LeadingBlank", [](const std::string& e) { return " " + e; }, false},
        {"OtherCase",
         [](const std::string& e) {
             // Turns the first letter small by its distance from 'A', so 'A' becomes 65 - 65 + 97,
             // which is 'a'. It holds only for a first letter from A to Z.
             std::string t = e;
             t[0] = static_cast<char>(t[0] - 'A' + 'a');
             return t;
         },
         false},
        {"TrailingTab", [](const std::string& e) { return e + "\t"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters run on from case to case, so each one is measured from where the last left
        // them.
        const auto right = RightAnswers;
        const auto wrong = WrongAnswers;
        Answer(c.typed(Session->ExpectedAnswer));
        EXPECT_EQ(RightAnswers, right + (c.right ? 1 : 0));
        EXPECT_EQ(WrongAnswers, wrong + (c.right ? 0 : 1));
    }
}

TEST_F(CycleTest, ItemsAreDrawnFromTheClockSeededGeneratorOverTheLevelsUpToTheCurrent) {
    TestQuiz quiz = BasicQuiz(3, 2);
    quiz.quiz.info->minRightAnswers = 100;
    quiz.quiz.info->questionsPerCycle = 100;
    // Two levels of two items each make four candidates, the 4 in the formula below.
    quiz.index.initialLevel = 2;  // items 0 to 3
    // Must be set before StartOn, which already draws the first question.
    platform.seed = 1234;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    // A twin of the engine's generator. The two stay in step only while the engine makes exactly
    // one draw for each question.
    RandomGenerator random(1234);
    for (int i = 0; i < 20; ++i) {
        // Scales a draw below 32768 to an item from 0 to 3: 20000 gives 80000 / 32768, which is 2.
        const int n = (4 * random.Next()) / 32768;
        ASSERT_EQ(Session->ExpectedAnswer, Field(n, 2)) << i;
        AnswerRight();
    }
}

TEST_F(CycleTest, RestartGoesBackToTheInitialLevelWithANewQuestion) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    AnswerRight();
    AnswerRight();
    AnswerRight();
    ASSERT_EQ(Session->Level, 2);
    // Leaves one question counted at level 2, so the restart has a count to clear as well as a
    // level to go back to.
    AnswerWrong();
    // The pass and the wrong answer have left events; once they are gone, an empty list shows that
    // the restart itself displays nothing.
    platform.events.clear();
    RestartSeries();
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(Session->Level, 1);
    EXPECT_EQ(QuestionsAsked, 0);
    EXPECT_EQ(QuestionsRemaining, 5);
    EXPECT_EQ(ScoreValid, 1);
}

}  // namespace
}  // namespace ardevo::testing

namespace ardevo::testing {
namespace {

// The learner's tolerance through the cycle: the quiz's texts are UTF-8, judged as
// letters; a tolerated answer counts as right without the wrong answer's beep and box, and the
// view is told how each answer was judged.
TEST_F(CycleTest, ToleranceCountsANearAnswerAsRightAndTellsTheView) {
    struct Case {
        const char* name;
        JudgingOptions options;
        std::string typed;     // UTF-8, as typed
        std::string expected;  // UTF-8, stored as the quiz file's code page
        bool right;
        // Written as the verdict, the typed text, a bar and the expected text.
        std::string judged;  // what the view is told, UTF-8
    };
    const JudgingOptions letters{.capitals = true, .accents = true};
    const JudgingOptions slip{.oneSlip = true};
    const Case cases[] = {
        {"accents tolerated", letters, "etes", "étés", true, "tolerated etes | étés"},
        {"capitals tolerated", letters, "L'Acqua", "l'acqua", true, "tolerated L'Acqua | l'acqua"},
        {"exact by default", {}, "etes", "étés", false, "wrong etes | étés"},
        {"one slip", slip, "maisin", "maison", true, "tolerated maisin | maison"},
        {"too short for a slip", slip, "chas", "chat", false, "wrong chas | chat"},
        {"two slips", slip, "meisun", "maison", false, "wrong meisun | maison"},
        {"right stays right", letters, "été", "été", true, "right été | été"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestQuiz quiz = BasicQuiz();
        // A minimum this high keeps pass and end-of-cycle messages away, so the only events left
        // to expect are those of a wrong answer.
        quiz.quiz.info->minRightAnswers = 100;
        quiz.quiz.info->questionsPerCycle = 100;
        // Each record gets the same answer, so it does not matter which item is drawn. The
        // conversion result is dereferenced without a test, so the expected texts must exist in
        // the quiz file's code page.
        for (auto& record : quiz.records)
            record[1] = *Utf8ToOem(c.expected);
        StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
        Tolerance = c.options;
        // The view lives on through the loop, so what it was told in the previous case has to go.
        view.judgements.clear();
        Answer(c.typed);
        EXPECT_EQ(RightAnswers, c.right ? 1 : 0);
        EXPECT_EQ(WrongAnswers, c.right ? 0 : 1);
        EXPECT_EQ(LastAnswerWrong, c.right ? 0 : 1);
        EXPECT_EQ(platform.events.empty(), c.right) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(view.judgements, std::vector<std::string>{c.judged});
        // Tolerance is global and would carry over into later tests. The checks above do not stop
        // the test on failure, so this reset is still reached.
        Tolerance = {};
    }
}

}  // namespace
}  // namespace ardevo::testing
