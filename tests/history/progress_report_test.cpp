/*
 * Checks what ReadProgress reports for one learner and one quiz: the practised days, the streak
 * and the most missed answers. Each case in a table pairs stored answers with the report they must
 * give; its answers go through AddAnswer into a database of its own, then the report is read over
 * eight weeks ending on a fixed day. A last test breaks an open database and expects the refusal
 * to say why.
 */
#include "history/progress_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_database.h"
#include "tests/history/history_rows.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Handed to ReadProgress as today and used to date every row, so the expected days do not depend
// on when the test runs.
constexpr sys_days kToday = sys_days(std::chrono::year(2026) / 12 / 25);
constexpr const char* kQuiz = "00000000000000aa";

// One answer: who, which quiz, how many days before today (and at which hour, UTC).
struct Row {
    // Left as it is, a row is a right answer to item 0 today at 10:00, so a case sets only what it
    // is about.
    std::string learner = "Léa";
    std::string quiz = kQuiz;
    int daysAgo = 0;
    int item = 0;
    AnswerVerdict verdict = AnswerVerdict::Right;
    int level = 1;
    std::string typed = "ok";
    int hour = 10;
};

// The question and expected texts are not listed: SomeAnswer derives them from the item, and the
// test rebuilds them the same way.
struct Missed {
    int item;
    std::int64_t misses;
    std::vector<std::string> lastWrong;
};

struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<ProgressDay> days;
    int streak;
    std::vector<Missed> missed;
};

Row Wrong(int daysAgo, int item, std::string typed, int hour = 10) {
    Row row;
    row.daysAgo = daysAgo;
    row.item = item;
    row.verdict = AnswerVerdict::Wrong;
    row.typed = std::move(typed);
    row.hour = hour;
    return row;
}

std::vector<Row> Ties() {
    std::vector<Row> rows;
    // Twelve answers missed twice each at the same times: the quiz's order decides.
    for (int item = 11; item >= 0; --item) {
        // Added from item 11 down to 0, so the expected ascending order cannot come from the order
        // of insertion.
        rows.push_back(Wrong(3, item, "a"));
        rows.push_back(Wrong(2, item, "b"));
    }
    // Missed as often as they, but later: before them.
    rows.push_back(Wrong(3, 30, "c"));
    rows.push_back(Wrong(1, 30, "d"));
    // Missed most of all: first, its last three wrong answers the latest first, each once.
    for (int i = 0; i < 4; ++i)
        rows.push_back(Wrong(4, 40, "w" + std::to_string(i), 8 + i));
    // Typed again at 13:00, w1 comes before w3 (11:00) and w2 (10:00) and is listed once. The w0
    // of 8:00 drops out of the three, yet all five answers count as misses.
    rows.push_back(Wrong(4, 40, "w1", 13));
    return rows;
}

std::vector<Case> Cases() {
    Row other;
    other.learner = "Marc";
    Row otherQuiz;
    otherQuiz.quiz = "00000000000000bb";
    Row old;
    old.daysAgo = 56;  // just before the eight weeks
    // Counts as right: with a plain right answer and a wrong one the day reads 3 answers, 2 right,
    // level 3, though the other two are at level 1.
    Row tolerated;
    tolerated.verdict = AnswerVerdict::Tolerated;
    tolerated.level = 3;
    Row yesterday;
    yesterday.daysAgo = 1;
    Row twoDaysAgo;
    twoDaysAgo.daysAgo = 2;
    // No row falls two or three days ago in the gap case, so the streak stops at 2, today and
    // yesterday.
    Row fourDaysAgo;
    fourDaysAgo.daysAgo = 4;
    Row late;  // the last minute of the day before yesterday
    late.daysAgo = 2;
    late.hour = 23;
    std::vector<Missed> ties = {{40, 5, {"w1", "w3", "w2"}}, {30, 2, {"d", "c"}}};
    // With items 40 and 30 these make ten entries; items 8 to 11 are missed as often but fall past
    // the end of the list.
    for (int item = 0; item < 8; ++item)
        ties.push_back({item, 2, {"b", "a"}});
    return {
        {"no history", {}, {}, 0, {}},
        {"one day",
         {Row{}, tolerated, Wrong(0, 5, "faux")},
         {{kToday, 3, 2, 3}},
         1,
         {{5, 1, {"faux"}}}},
        {"a gap breaks the streak",
         {Row{}, yesterday, fourDaysAgo, fourDaysAgo},
         {{kToday - days(4), 2, 2, 1}, {kToday - days(1), 1, 1, 1}, {kToday, 1, 1, 1}},
         2,
         {}},
        {"today not practised yet keeps the streak",
         {yesterday, twoDaysAgo, late},
         {{kToday - days(2), 2, 2, 1}, {kToday - days(1), 1, 1, 1}},
         2,
         {}},
        {"ties in the most missed",
         Ties(),
         {{kToday - days(4), 5, 0, 1},
          {kToday - days(3), 13, 0, 1},
          {kToday - days(2), 12, 0, 1},
          {kToday - days(1), 1, 0, 1}},
         4,
         ties},
        {"another learner's, another quiz's and older rows left out",
         {other, otherQuiz, old, Wrong(0, 7, "x")},
         {{kToday, 1, 0, 1}},
         1,
         {{7, 1, {"x"}}}},
    };
}

TEST(ProgressReportTest, DaysStreakAndMostMissedFromTheLearnersRowsOfTheQuiz) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        std::string reason;
        auto db = HistoryDatabase::Open(folder / "history.sqlite", {}, reason);
        ASSERT_TRUE(db) << reason;
        for (const Row& row : c.rows) {
            AnsweredQuestion answer = SomeAnswer(row.learner, row.item);
            answer.when = kToday - days(row.daysAgo) + std::chrono::hours(row.hour) +
                          std::chrono::minutes(row.hour == 23 ? 59 : 0);
            answer.verdict = row.verdict;
            answer.level = row.level;
            answer.typed = row.typed;
            ASSERT_TRUE(db->AddAnswer(answer, row.quiz, reason)) << reason;
        }
        const auto report = ReadProgress(*db, "Léa", kQuiz, kToday, 8, reason);
        ASSERT_TRUE(report) << reason;
        // Eight weeks are 56 days with today included, so the first is 55 days back and a row 56
        // days old is left out.
        EXPECT_EQ(report->first, kToday - days(55));
        EXPECT_EQ(report->last, kToday);
        EXPECT_EQ(report->days, c.days);
        EXPECT_EQ(report->streak, c.streak);
        // Stops the case on a different size, since the loop below indexes both lists.
        ASSERT_EQ(report->missed.size(), c.missed.size());
        for (std::size_t i = 0; i < c.missed.size(); ++i) {
            SCOPED_TRACE(i);
            const MissedItem& got = report->missed[i];
            EXPECT_EQ(got.item, c.missed[i].item);
            EXPECT_EQ(got.misses, c.missed[i].misses);
            EXPECT_EQ(got.lastWrong, c.missed[i].lastWrong);
            EXPECT_EQ(got.question, "Q" + std::to_string(c.missed[i].item));
            EXPECT_EQ(got.expected, "A" + std::to_string(c.missed[i].item));
        }
    }
}

// A history the report's indexes are missing from (another program's, or one damaged) is
// refused with SQLite's reason, not read wrong.
TEST(ProgressReportTest, AnUnreadableHistoryGivesTheReason) {
    TemporaryFolder folder;
    std::string reason;
    auto db = HistoryDatabase::Open(folder / "history.sqlite", {}, reason);
    ASSERT_TRUE(db) << reason;
    // Dropped after the database has opened, so the refusal has to come from ReadProgress and not
    // from Open.
    ASSERT_EQ(sqlite3_exec(db->Handle(), "DROP INDEX answers_by_day", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(ReadProgress(*db, "Léa", kQuiz, kToday, 8, reason));
    EXPECT_NE(reason.find("answers_by_day"), std::string::npos) << reason;
}

}  // namespace
}  // namespace ardevo::testing
