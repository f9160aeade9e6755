/*
 * Checks how PlanReview turns a learner's past answers into a review series, and how
 * ReplayMemories rebuilds the memory of each item from them. Answer times are counted back from
 * the fixed kNow, which is also passed in as the present, so the results don't depend on the day
 * of the run. The plan tests compare with lists written out by hand, while the replay test steps
 * an FsrsModel itself and expects the same numbers.
 */
#include "engine/review_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardevo {
namespace {

using Clock = std::chrono::system_clock;
const Clock::time_point kNow = Clock::time_point(std::chrono::hours(24 * 20000));

// Takes fractions of a day: 0.1 is 2 h 24 min before kNow. The cast is needed since a duration
// counted in double doesn't convert implicitly to the clock's ticks.
Clock::time_point DaysAgo(double days) {
    return kNow - std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double, std::ratio<86400>>(days));
}

// Levels of 10 items each; the learner is at level 2 (items 10 to 19), 5 items a series.
ReviewRequest AtLevelTwo(std::vector<PastAnswer> answers, int length = 5) {
    // The bounds are half-open: 20 is the first item past the level.
    return {std::move(answers), kNow, 10, 20, length};
}

TEST(ReviewScheduleTest, SeriesForEachHistory) {
    struct Case {
        std::string name;
        std::vector<PastAnswer> answers;
        int length;
        std::vector<int> items;
        // Due items within `items`, counted after the cut to `length`: three misses with room for
        // two give 2.
        int due;
    };
    // An answered item is no longer new: in the third case 13 is neither due nor new, so 10 and 12
    // follow the due 11 and 3.
    const std::vector<Case> cases = {
        {"no answers: new items of the current level", {}, 5, {10, 11, 12, 13, 14}, 0},
        {"a miss yesterday before two rights, which are not due",
         {{12, DaysAgo(3), true}, {12, DaysAgo(1), true}, {15, DaysAgo(1), false}},
         5,
         {15, 10, 11, 13, 14},
         1},
        {"a right answer long ago is due, the most forgotten first",
         {{11, DaysAgo(400), true}, {3, DaysAgo(30), true}, {13, DaysAgo(0.1), true}},
         4,
         {11, 3, 10, 12},
         2},
        {"items of levels above never come, answered or new",
         {{25, DaysAgo(2), false}, {30, DaysAgo(500), true}},
         3,
         {10, 11, 12},
         0},
        {"the length bounds the due items too",
         {{1, DaysAgo(1), false}, {2, DaysAgo(2), false}, {3, DaysAgo(3), false}},
         2,
         {3, 2},
         2},
        {"a mistake just made is due at once", {{14, DaysAgo(0.01), false}}, 2, {14, 10}, 1},
        {"a miss put right on the same day is not due",
         {{14, DaysAgo(0.2), false}, {14, DaysAgo(0.1), true}},
         2,
         {10, 11},
         0},
        {"no room at all", {{14, DaysAgo(1), false}}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReviewPlan plan = PlanReview(AtLevelTwo(c.answers, c.length));
        EXPECT_EQ(plan.items, c.items);
        EXPECT_EQ(plan.due, c.due);
    }
}

// Items 10 to 17 were right half a day ago, so only 18 and 19 remain and the series stays shorter
// than the five asked for.
TEST(ReviewScheduleTest, NewItemsRunOutWithTheLevel) {
    std::vector<PastAnswer> answers;
    for (int item = 10; item < 18; ++item)
        answers.push_back({item, DaysAgo(0.5), true});
    EXPECT_EQ(PlanReview(AtLevelTwo(answers, 5)).items, (std::vector<int>{18, 19}));
}

TEST(ReviewScheduleTest, ReplayFollowsTheModelInTimeOrder) {
    const FsrsModel model;
    // Given out of order: the replay sorts by time.
    const auto states = ReplayMemories(
        {{7, DaysAgo(2), true}, {7, DaysAgo(5), false}, {4, DaysAgo(1), true}}, kNow, model);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].item, 4);
    const FsrsMemory first = model.FirstReview(FsrsGrade::Again);
    // The interval is 3 days, from the miss 5 days ago to the right answer 2 days ago.
    const FsrsMemory second = model.NextReview(first, FsrsGrade::Good, 3);
    EXPECT_DOUBLE_EQ(states[1].memory.stability, second.stability);
    EXPECT_DOUBLE_EQ(states[1].memory.difficulty, second.difficulty);
    EXPECT_FALSE(states[1].lastWrong);
    // Forgetting runs from the last answer, 2 days before kNow, and the due time below starts
    // there too.
    EXPECT_DOUBLE_EQ(states[1].retrievability, model.Retrievability(2, second.stability));
    EXPECT_EQ(states[1].due,
              DaysAgo(2) + std::chrono::hours(24) * model.NextIntervalDays(second.stability));
}

}  // namespace
}  // namespace ardevo
