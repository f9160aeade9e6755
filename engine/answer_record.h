#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ardevo {

// What the drill tells a record of the learner's practice: each answer judged and each cycle
// ended. The engine owns this interface and calls it when one is set (`Recorder` in
// program_state.h); the history layer implements it and the program connects the two. Texts
// are UTF-8, as the engine holds them.

// The files a question comes from; together they make the quiz a record is about.
struct RecordedQuiz {
    std::filesystem::path quizFile, indexFile, dictionaryFile;
    bool operator==(const RecordedQuiz&) const = default;
};

enum class AnswerVerdict { Right, Wrong, Tolerated };

// Who practised which quiz, and when.
struct PracticeStamp {
    std::chrono::system_clock::time_point when;
    std::string learner;
    RecordedQuiz quiz;
};

struct AnsweredQuestion : PracticeStamp {
    int item = 0;    // 0-based, in the quiz's item table
    int column = 1;  // the answer column asked, 1-based
    std::string question;
    std::string expected;
    std::string typed;  // as read from the answer box, trailing spaces included
    AnswerVerdict verdict = AnswerVerdict::Right;
    int level = 0;
    std::chrono::milliseconds timeToAnswer{0};  // from the question shown to the answer read
};

enum class CycleEnd { LevelPassed, TopLevelPassed, CycleUsedUp };

struct CycleResult : PracticeStamp {
    int level = 0;  // the level the cycle was asked at
    int asked = 0;
    int right = 0;
    int wrong = 0;
    CycleEnd end = CycleEnd::CycleUsedUp;
    bool scoreValid = false;
};

class AnswerRecorder {
public:
    virtual ~AnswerRecorder() = default;
    // Neither may fail the drill: a record that cannot be kept is the implementation's concern.
    virtual void RecordAnswer(const AnsweredQuestion& answer) = 0;
    virtual void RecordCycle(const CycleResult& cycle) = 0;
};

// What the review schedule reads back of the learner's practice: each answer's item, time
// and verdict, a tolerated answer counting as right.
struct PastAnswer {
    int item = 0;  // 0-based, in the quiz's item table
    std::chrono::system_clock::time_point when;
    bool right = false;
    bool operator==(const PastAnswer&) const = default;
};

class PracticeHistory {
public:
    virtual ~PracticeHistory() = default;
    // The answers of `learner` (UTF-8) to `quiz`, oldest first; nothing when the
    // history cannot be read.
    virtual std::optional<std::vector<PastAnswer>> AnswersTo(const std::string& learner,
                                                             const RecordedQuiz& quiz) = 0;
};

}  // namespace ardevo
