#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class WholeAnswerTest : public SessionTest {};

// The answer box holds more than the quiz's longest answer: whatever is typed past that
// length still counts, so an answer with a character more is wrong; one with a character less,
// or nothing at all, is wrong too, except for an item whose answer is itself empty.
TEST_F(WholeAnswerTest, TheWholeTypedAnswerIsJudged) {
    const std::string bogota = "Bogotá";
    struct Typed {
        std::string text;
        bool right;
    };
    struct Case {
        const char* name;
        std::string expected;
        std::vector<Typed> typed;
    };
    const Case cases[] = {
        {"Accented",
         bogota,
         {{bogota + ".", false},
          {bogota + "x   ", false},
          {bogota + "   ", true},
          {bogota, true},
          {"Bogot", false},
          {"Bogot   ", false},
          {"B", false},
          {"", false},
          {"   ", false}}},
        {"Empty", "", {{"", true}, {"   ", true}, {" x", false}, {"\t", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestQuiz quiz = BasicQuiz(1, 1);
        quiz.quiz.info->questionsPerCycle = 100;
        quiz.quiz.info->minRightAnswers = 100;
        quiz.records[0][1] = *Utf8ToOem(c.expected);
        const auto longest =
            static_cast<std::uint8_t>(std::max<std::size_t>(quiz.records[0][1].size(), 1));
        quiz.index.maxAnswerLenByte = longest;
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        platform = FakePlatform();
        StartOn(WriteTestQuiz(dir, "QUIZ", quiz));
        ASSERT_EQ(Session->ExpectedAnswer, c.expected);
        ASSERT_EQ(Session->MaxAnswerLen, longest);
        for (const auto& t : c.typed) {
            SCOPED_TRACE("typed \"" + t.text + "\"");
            const auto right = RightAnswers;
            const auto wrong = WrongAnswers;
            Answer(t.text);
            EXPECT_EQ(RightAnswers, right + (t.right ? 1 : 0));
            EXPECT_EQ(WrongAnswers, wrong + (t.right ? 0 : 1));
        }
    }
}

}  // namespace
}  // namespace ardevo::testing
