#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/answer_record.h"
#include "history/history_database.h"
#include "history/quiz_fingerprint.h"

namespace ardevo {

// The engine's record kept in the history database. A failure never reaches the drill: the
// first one of a run is told through `tell` (a UTF-8 message, the database named), the later
// ones are not, and each later row is tried again (a disk freed meanwhile takes it).
class HistoryRecorder : public AnswerRecorder {
public:
    using FailureNotice = std::function<void(const std::string& utf8Message)>;

    HistoryRecorder(std::filesystem::path database, HistoryOptions options, FailureNotice tell);

    // Opens the database now; false (and the learner told) when it cannot be.
    bool Open();

    void RecordAnswer(const AnsweredQuestion& answer) override;
    void RecordCycle(const CycleResult& cycle) override;

    // The database once open (nothing before or after a failure to open).
    HistoryDatabase* Database() const { return database_.get(); }
    bool Told() const { return told_; }

private:
    bool EnsureOpen();
    void Fail(const std::string& reason);

    std::filesystem::path file_;
    HistoryOptions options_;
    FailureNotice tell_;
    std::unique_ptr<HistoryDatabase> database_;
    QuizFingerprints fingerprints_;
    bool told_ = false;
};

}  // namespace ardevo
