/*
 * Turns a learner's past answers into the item list of a review series. PlanReview has
 * ReplayMemories run the answers through the FSRS model, keeps the due items within the quiz's
 * range, sorts them and cuts them to the requested length, then fills free places with unanswered
 * items. Nothing is stored between calls: the memory states are rebuilt from the answers each
 * time.
 */
#include "engine/review_schedule.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace ardevo {

namespace {

using Clock = std::chrono::system_clock;

// Part days are dropped, so 47 hours count as 1 day; a negative span, as after a clock set back,
// counts as 0.
double WholeDays(Clock::duration elapsed) {
    const double days = std::chrono::duration<double, std::ratio<86400>>(elapsed).count();
    return std::max(0.0, std::floor(days));
}

FsrsGrade GradeOf(const PastAnswer& answer) {
    return answer.right ? FsrsGrade::Good : FsrsGrade::Again;
}

}  // namespace

std::vector<ItemMemoryState> ReplayMemories(std::vector<PastAnswer> answers, Clock::time_point now,
                                            const FsrsModel& model) {
    // Sorting by item puts its answers side by side, so the loop below compares only with the last
    // state. The stable sort keeps answers of equal time in the order given.
    std::stable_sort(answers.begin(), answers.end(), [](const PastAnswer& a, const PastAnswer& b) {
        return std::tie(a.item, a.when) < std::tie(b.item, b.when);
    });
    std::vector<ItemMemoryState> states;
    for (const PastAnswer& answer : answers) {
        if (states.empty() || states.back().item != answer.item) {
            ItemMemoryState state;
            state.item = answer.item;
            state.memory = model.FirstReview(GradeOf(answer));
            state.lastReview = answer.when;
            states.push_back(state);
        } else {
            ItemMemoryState& state = states.back();
            state.memory = model.NextReview(state.memory, GradeOf(answer),
                                            WholeDays(answer.when - state.lastReview));
            // Set only after the elapsed days were taken from the previous answer's time.
            state.lastReview = answer.when;
        }
        states.back().lastWrong = !answer.right;
    }
    for (ItemMemoryState& state : states) {
        state.due = state.lastReview +
                    std::chrono::hours(24) * model.NextIntervalDays(state.memory.stability);
        state.retrievability =
            model.Retrievability(WholeDays(now - state.lastReview), state.memory.stability);
    }
    return states;
}

ReviewPlan PlanReview(const ReviewRequest& request, const FsrsModel& model) {
    std::vector<ItemMemoryState> due;
    std::set<int> answered;
    for (const ItemMemoryState& state : ReplayMemories(request.answers, request.now, model)) {
        // Noted before the checks below, so that an answered item that is not due is not taken for
        // a new one.
        answered.insert(state.item);
        if (state.item < 0 || state.item >= request.itemsUpToLevel)
            continue;
        // A mistake is due at once, as the reference schedulers' relearning step brings it
        // back within minutes: reviewing one's errors right after a drill asks them.
        if (state.lastWrong || state.retrievability < request.desiredRetention ||
            state.due <= request.now)
            due.push_back(state);
    }
    std::sort(due.begin(), due.end(), [](const ItemMemoryState& a, const ItemMemoryState& b) {
        return std::tie(a.retrievability, a.due, a.item) <
               std::tie(b.retrievability, b.due, b.item);
    });
    ReviewPlan plan;
    const auto length = static_cast<std::size_t>(std::max(request.length, 0));
    for (const ItemMemoryState& state : due) {
        if (plan.items.size() == length)
            break;
        plan.items.push_back(state.item);
    }
    // Counted before new items join the list.
    plan.due = static_cast<int>(plan.items.size());
    // With 10 items below the level, 20 up to it, a length of 5 and 3 items due, the first two
    // unanswered items from 10 to 19 are added.
    for (int item = std::max(request.itemsBelowLevel, 0);
         item < request.itemsUpToLevel && plan.items.size() < length; ++item) {
        if (!answered.contains(item))
            plan.items.push_back(item);
    }
    return plan;
}

}  // namespace ardevo
