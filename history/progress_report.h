#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

class HistoryDatabase;

// One day a learner practised one quiz. Days are UTC days, as the history stores its times
// and as the teacher's daily summary counts them.
struct ProgressDay {
    std::chrono::sys_days day;
    std::int64_t answers = 0;
    std::int64_t right = 0;  // tolerated answers included: the drill counted them right
    int highestLevel = 0;
    bool operator==(const ProgressDay&) const = default;
};

// An answer the learner keeps missing: one answer column of one item (each column of an item
// is its own answer to learn). Texts are UTF-8, as last asked.
struct MissedItem {
    int item = 0;
    int column = 1;
    std::string question;
    std::string expected;
    std::int64_t misses = 0;
    // The wrong answers typed, each once, the latest first, at most kLastWrongAnswers.
    std::vector<std::string> lastWrong;
    bool operator==(const MissedItem&) const = default;
};

inline constexpr int kMostMissedItems = 10;
inline constexpr int kLastWrongAnswers = 3;

// A learner's practice of one quiz over the last weeks up to today.
struct ProgressReport {
    std::chrono::sys_days first, last;  // the days shown, both included
    std::vector<ProgressDay> days;      // the days practised among them, oldest first
    // Consecutive days practised up to today; today not practised yet does not break it.
    int streak = 0;
    // The most missed in those weeks, at most kMostMissedItems: most misses first, then the
    // latest missed, then in the quiz's order.
    std::vector<MissedItem> missed;

    bool Empty() const { return days.empty(); }
};

// The report of `learner` (UTF-8) on the quiz of hash `quizHash` for the `weeks` weeks up to
// `today`; nothing, with SQLite's reason, when the database cannot be read.
std::optional<ProgressReport> ReadProgress(HistoryDatabase& db, std::string_view learner,
                                           std::string_view quizHash, std::chrono::sys_days today,
                                           int weeks, std::string& reason);

// A day as the history writes it: YYYY-MM-DD.
std::string DayText(std::chrono::sys_days day);

}  // namespace ardevo
