#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ardevo {

// A review series: the items the schedule chose, asked in its order, every answer column of
// each, judged as usual. It counts its own questions in the cycle's counters; it passes no
// level, enters no ranking list and writes no initial level.
class ReviewSeries {
public:
    ReviewSeries(std::vector<int> items, int columnsPerItem);

    // The questions of the series: every column of every item.
    std::int16_t Questions() const { return questions_; }
    // The series' next item; the last again once all are asked.
    std::int16_t NextItem();
    bool AtStart() const { return next_ == 0; }

private:
    std::vector<int> items_;
    std::size_t next_ = 0;
    std::int16_t questions_ = 0;
};

// The learner's series at the current level now, from the history; nothing, the learner told
// why in a message, when no history is kept or read, or nothing is due and no item is new.
std::unique_ptr<ReviewSeries> MakeReviewSeries(std::chrono::system_clock::time_point now);

// The message at a series' end, UTF-8.
std::string ReviewEndMessage(int right, int asked);

// The questions of the cycle the status rows show: a running series' own, else the quiz's.
std::int16_t QuestionsInCycle();

}  // namespace ardevo
