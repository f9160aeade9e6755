#pragma once

#include <chrono>
#include <vector>

#include "engine/answer_record.h"
#include "engine/fsrs.h"

namespace ardevo {

// Which items a review series asks, from the learner's past answers to the quiz: each item's
// FSRS memory replayed over its answers in time order (wrong is Again, right is Good), then
// the items due, most forgotten first, then items never answered of the current level.

struct ItemMemoryState {
    int item = 0;
    FsrsMemory memory;
    std::chrono::system_clock::time_point lastReview;
    std::chrono::system_clock::time_point due;  // the model's next review
    double retrievability = 1;                  // now
    bool lastWrong = false;
};

// Every answered item's memory now, by item number. Days elapsed are whole days, as the
// model counts them: several answers within a day take its same-day rule.
std::vector<ItemMemoryState> ReplayMemories(std::vector<PastAnswer> answers,
                                            std::chrono::system_clock::time_point now,
                                            const FsrsModel& model = FsrsModel());

struct ReviewRequest {
    std::vector<PastAnswer> answers;
    std::chrono::system_clock::time_point now;
    int itemsBelowLevel = 0;  // the current level's items are [itemsBelowLevel, itemsUpToLevel)
    int itemsUpToLevel = 0;
    int length = 0;  // items in the series at most
    double desiredRetention = 0.9;
};

struct ReviewPlan {
    std::vector<int> items;  // in the order asked
    int due = 0;             // how many of them are due; the rest are new
};

ReviewPlan PlanReview(const ReviewRequest& request, const FsrsModel& model = FsrsModel());

}  // namespace ardevo
