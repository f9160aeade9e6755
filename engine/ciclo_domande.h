#pragma once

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

private:
    void RandomPick();
};

}  // namespace ardevo
