/*
 * Puts the shared session values back to their starting state, manages the scratch buffer's memory
 * and seeds the shared random generator.
 */
#include "engine/program_state.h"

#include "engine/platform_services.h"

namespace ardevo {

void ResetProgramState() {
    ScratchText.clear();
    // Reserved up front, so texts up to this size need no reallocation.
    ScratchText.reserve(ScratchTextSize);
    WorkText.clear();
    LastAnswer.clear();
    UserName.clear();
    SoundOn = 1;
    Tolerance = {};
    RestoringSession = 0;
    RankingPosition = 0;
    HorizontalDimension = 0;
    VerticalDimension = 0;
    QuestionsAsked = 0;
    RightAnswers = 0;
    WrongAnswers = 0;
    QuestionsRemaining = 0;
    ScoreValid = 0;
    LastAnswerWrong = 0;
    QuestionLayoutDone = 0;
    TypedAnswers.clear();
    ColumnLabels.clear();
}

void ReleaseScratchText() {
    ScratchText.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    ScratchText.shrink_to_fit();
}

void RightAnswersShown() {
    LastAnswerWrong = 0;
}

void SeedRandomFromClock() {
    if (FixedSeed) {
        Random.Seed(FixedSeedValue);
    } else {
        Random.Seed(Platform ? Platform->ClockSeed() : 0);
    }
}

}  // namespace ardevo
