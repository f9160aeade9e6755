// ardevo-dump --history as a teacher runs it: a learner's history database in, one CSV row a
// learner, quiz and day out.
#include <gtest/gtest.h>

#include "history/history_database.h"
#include "tests/history/history_rows.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::RunDump;
using test::TempDir;
using testing::SomeAnswer;

TEST(HistoryCsvTest, OneRowALearnerQuizAndDay) {
    TempDir dir;
    const auto database = dir / "history.sqlite";
    {
        // The history lives only in this block, so it is released before ardevo-dump reads the
        // same database.
        std::string reason;
        auto history = HistoryDatabase::Open(database, {}, reason);
        ASSERT_TRUE(history) << reason;
        const auto add = [&](const char* learner, int hour, AnswerVerdict verdict, int level) {
            AnsweredQuestion answer = SomeAnswer(learner, 0);
            // The hour counts from the clock's epoch: 1, 2 and 3 fall on 1970-01-01, 25 and 26 on
            // 1970-01-02, which splits the first learner's answers over two rows.
            answer.when = std::chrono::system_clock::time_point(std::chrono::hours(hour));
            answer.verdict = verdict;
            answer.level = level;
            ASSERT_TRUE(history->AddAnswer(answer, "0123456789abcdef", reason)) << reason;
        };
        // The comma in the name makes the CSV writer put it in quotes; "Tom" stays without them.
        add("Dupont, Léa", 1, AnswerVerdict::Right, 1);
        add("Dupont, Léa", 2, AnswerVerdict::Wrong, 2);
        add("Dupont, Léa", 3, AnswerVerdict::Tolerated, 2);
        add("Dupont, Léa", 25, AnswerVerdict::Right, 3);
        add("Tom", 26, AnswerVerdict::Wrong, 1);
    }
    const auto run =
        RunDump({"--history", database.string(), "--csv", (dir / "h.csv").string()}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The file starts with the UTF-8 byte order mark and ends its lines in CR LF. The first row
    // sums up three answers, one of each verdict, and its highest level is the largest of 1, 2 and
    // 2.
    EXPECT_EQ(
        test::ReadText(dir / "h.csv"),
        "\xEF\xBB\xBFlearner,quiz,quiz_hash,day,answers,right,wrong,tolerated,highest_level\r\n"
        "\"Dupont, Léa\",/quizzes/QUIZ.INW,0123456789abcdef,1970-01-01,3,1,1,1,2\r\n"
        "\"Dupont, Léa\",/quizzes/QUIZ.INW,0123456789abcdef,1970-01-02,1,1,0,0,3\r\n"
        "Tom,/quizzes/QUIZ.INW,0123456789abcdef,1970-01-02,1,0,1,0,1\r\n");
}

// What is no history is refused with the reason and writes nothing; --history wants --csv.
TEST(HistoryCsvTest, WhatIsNoHistoryIsRefused) {
    TempDir dir;
    test::WriteText(dir / "damaged.sqlite", std::string(4096, 'x'));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // 1 when the database cannot be read as a history, 2 when the options do not go together.
        int status;
    };
    const std::string csv = (dir / "h.csv").string();
    const Case cases[] = {
        {"missing", {"--history", (dir / "none.sqlite").string(), "--csv", csv}, 1},
        {"damaged", {"--history", (dir / "damaged.sqlite").string(), "--csv", csv}, 1},
        {"without --csv", {"--history", (dir / "damaged.sqlite").string()}, 2},
        {"with a quiz",
         {"QUIZ.INW", "--history", (dir / "damaged.sqlite").string(), "--csv", csv},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = RunDump(c.args, dir.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_FALSE(run.err.empty());
        // The cases share one CSV path, so a file written by any of them would show here.
        EXPECT_FALSE(std::filesystem::exists(csv));
    }
}

}  // namespace
}  // namespace ardevo
