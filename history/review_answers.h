#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/answer_record.h"
#include "history/history_database.h"
#include "history/quiz_fingerprint.h"

namespace ardevo {

class HistoryRecorder;

// The answers of `learner` (UTF-8) to the quiz of hash `quizHash`, oldest first, a tolerated
// answer counting as right; nothing, with the reason, when they cannot be read.
std::optional<std::vector<PastAnswer>> ReviewAnswers(HistoryDatabase& database,
                                                     std::string_view learner,
                                                     std::string_view quizHash,
                                                     std::string& reason);

// The engine's reader of past practice, over the database the recorder keeps: the same file,
// the same quiz hashes, and nothing to read while the recorder has no database open.
class HistoryPractice : public PracticeHistory {
public:
    explicit HistoryPractice(const HistoryRecorder& recorder) : recorder_(recorder) {}

    std::optional<std::vector<PastAnswer>> AnswersTo(const std::string& learner,
                                                     const RecordedQuiz& quiz) override;

private:
    const HistoryRecorder& recorder_;
    QuizFingerprints fingerprints_;
};

}  // namespace ardevo
