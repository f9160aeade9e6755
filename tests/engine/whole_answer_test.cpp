#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

class WholeAnswerTest : public SessionTest {};

// The answer box holds more than the quiz's longest answer: whatever is typed past that
// length still counts, so an answer with a character more is wrong.
TEST_F(WholeAnswerTest, TheWholeTypedAnswerIsJudged) {
    const std::string bogota = "Bogot\xE1";  // Windows-1252
    TestQuiz quiz = BasicQuiz(1, 1);
    quiz.quiz.info->questionsPerCycle = 100;
    quiz.quiz.info->minRightAnswers = 100;
    quiz.records[0][1] = AnsiToOem(bogota);
    quiz.index.maxAnswerLenByte = static_cast<std::uint8_t>(bogota.size());
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    ASSERT_EQ(Session->ExpectedAnswer, bogota);
    ASSERT_EQ(Session->MaxAnswerLen, static_cast<std::int16_t>(bogota.size()));

    struct Case {
        std::string typed;
        bool right;
    };
    const Case cases[] = {
        {bogota + ".", false},
        {bogota + "x   ", false},
        {bogota + "   ", true},
        {bogota, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AnsiToUtf8(c.typed));
        const auto right = RightAnswers;
        const auto wrong = WrongAnswers;
        Answer(c.typed);
        EXPECT_EQ(RightAnswers, right + (c.right ? 1 : 0));
        EXPECT_EQ(WrongAnswers, wrong + (c.right ? 0 : 1));
    }
}

}  // namespace
}  // namespace ardevo::testing
