#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/answer_record.h"

namespace ardevo {

// What tells one quiz from another in the history: a 64-bit FNV-1a hash of the quiz, index
// and dictionary files' bytes, as 16 hexadecimal digits. A rebuilt quiz is a new one; the
// index's initial level is left out, so the learner's choice of level keeps the quiz the same.
std::string QuizContentHash(const RecordedQuiz& quiz);

// The hashes of the quizzes met in a run, read again only when one of its files changed
// size or time (the quiz rebuilt while the program runs).
class QuizFingerprints {
public:
    const std::string& HashOf(const RecordedQuiz& quiz);

private:
    struct Known {
        std::string stamp;
        std::string hash;
    };
    std::map<std::string, Known> known_;
};

}  // namespace ardevo
