#pragma once

#include <chrono>
#include <memory>

#include "engine/review_series.h"

namespace ardevo {

// The drill: cycles of questions, level passes, the end of a series. Its state lives in the
// program-wide counters (program_state.h), which outlive any one cycle object.
class CicloDomande {
public:
    // A fresh series and its first question; while a session is being restored, the
    // restored question is shown again instead and no counter changes.
    CicloDomande();

    void FirstQuestion();
    void NextQuestion();
    void CheckAnswer();
    void ResetToInitialLevel();
    // A restart in display mode 2 drops the item in progress: the next question is a new
    // item's first column, and no wrong answer of the dropped one is left to show.
    void DropItemInProgress();
    void ResetCounters();
    void LevelPassed();
    void NextLevel();
    void EndOfCycle();

    // Starts a review series of the learner's items now; false, the learner told why, when
    // there is none. A restart ends it.
    bool StartReview(std::chrono::system_clock::time_point now);
    const ReviewSeries* Review() const { return review_.get(); }

private:
    void RandomPick();
    void ContinueReview();

    std::unique_ptr<ReviewSeries> review_;
};

}  // namespace ardevo
