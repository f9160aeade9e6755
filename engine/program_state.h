#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/answer_judgement.h"
#include "files/random_generator.h"

namespace ardevo {

class AnswerRecorder;
class CicloDomande;
class DrillView;
class GestoreFile;
class MainMenuItems;
class PlatformServices;
class PracticeHistory;

// The values the session, the cycle and every layer above share for the life of the
// program. The pointers do not own: the main dialog owns the session and the cycle and
// implements the view; the frame owns the menu. Every layer reads them; each has one layer
// that writes it (docs/architecture.md has the table), which the others call to change it.
inline GestoreFile* Session = nullptr;
inline CicloDomande* Cycle = nullptr;
inline DrillView* View = nullptr;
inline MainMenuItems* MainMenu = nullptr;
inline PlatformServices* Platform = nullptr;
// The record of the learner's practice; none unless the program connected one.
inline AnswerRecorder* Recorder = nullptr;
// The learner's past answers, read for a review series; none unless the program connected one.
inline PracticeHistory* PastPractice = nullptr;

// Where the file dialog opens before any quiz has been chosen (empty: wherever the desktop
// likes); the program sets it to the bundled samples' folder.
inline std::filesystem::path QuizStartFolder;

// The learner's own data folder, set by the program (empty: none, as in the tools). A ranking
// list rewritten in place keeps its old bytes there until the new ones are on the disk, and a
// damaged list that cannot be renamed beside itself is kept there.
inline std::filesystem::path LearnerDataFolder;

// Seeded from the clock at every new series and every open of another quiz, unless the
// replay mode fixed a seed.
inline RandomGenerator Random;
inline bool FixedSeed = false;
inline std::uint32_t FixedSeedValue = 0;

// The shared text buffer; its 1600 bytes bound what is read from a control at once.
inline constexpr std::size_t ScratchTextSize = 1600;
inline std::string ScratchText;
inline std::string WorkText;
inline std::string LastAnswer;
// The learner's name, UTF-8, at most UserNameSize − 1 characters.
inline constexpr int UserNameSize = 21;
inline std::string UserName;

inline std::int16_t SoundOn = 1;
// The learner's tolerance in judging, from their settings; all off (exact) by default.
inline JudgingOptions Tolerance;
inline std::int16_t RestoringSession = 0;
inline std::int16_t RankingPosition = 0;
inline std::int16_t HorizontalDimension = 0;
inline std::int16_t VerticalDimension = 0;

// The cycle's counters outlive any one cycle object: a restore after a failed open keeps them.
inline std::int16_t QuestionsAsked = 0;
inline std::int16_t RightAnswers = 0;
inline std::int16_t WrongAnswers = 0;
inline std::int16_t QuestionsRemaining = 0;
inline std::int16_t ScoreValid = 0;
inline std::int16_t LastAnswerWrong = 0;
inline std::int16_t QuestionLayoutDone = 0;

// The answers typed for the answer columns of the current item (display mode 2).
inline std::vector<std::string> TypedAnswers;
// One label per answer column when the quiz has labels.
inline std::vector<std::string> ColumnLabels;

// Every value above as the program starts with it (the pointers and the seed excepted).
void ResetProgramState();
// Gives back the shared text buffer's memory when the program ends.
void ReleaseScratchText();
// The panel has shown the right answers of an item with a wrong answer: nothing of it is left
// to show.
void RightAnswersShown();

// Seeds `Random` from the clock, or from the replay's fixed seed.
void SeedRandomFromClock();

}  // namespace ardevo
