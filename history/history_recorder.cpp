/*
 * Passes the engine's answers and cycles on to the history database, which is opened on first
 * need. Both record calls go through EnsureOpen, so after a failed opening the next row tries
 * again. They return nothing to the engine: a failure surfaces only through Fail.
 */
#include "history/history_recorder.h"

#include <utility>

namespace ardevo {

HistoryRecorder::HistoryRecorder(std::filesystem::path database, HistoryOptions options,
                                 FailureNotice tell)
    : file_(std::move(database)), options_(std::move(options)), tell_(std::move(tell)) {}

bool HistoryRecorder::Open() {
    return EnsureOpen();
}

bool HistoryRecorder::EnsureOpen() {
    if (database_)
        return true;
    std::string reason;
    database_ = HistoryDatabase::Open(file_, options_, reason);
    if (!database_)
        Fail(reason);
    return database_ != nullptr;
}

void HistoryRecorder::Fail(const std::string& reason) {
    if (told_)
        return;
    // Set before the notice runs, and even when there is none to run, so Told() still reports the
    // failure.
    told_ = true;
    if (tell_) {
        tell_("Impossible d'enregistrer l'historique des réponses dans " + HistoryPathText(file_) +
              " (" + reason + "). L'exercice continue sans lui.");
    }
}

void HistoryRecorder::RecordAnswer(const AnsweredQuestion& answer) {
    if (!EnsureOpen())
        return;
    std::string reason;
    // The hash is asked for at each row, so a quiz rebuilt mid-run is stored under its new one.
    if (!database_->AddAnswer(answer, fingerprints_.HashOf(answer.quiz), reason))
        Fail(reason);
}

void HistoryRecorder::RecordCycle(const CycleResult& cycle) {
    if (!EnsureOpen())
        return;
    std::string reason;
    if (!database_->AddCycle(cycle, fingerprints_.HashOf(cycle.quiz), reason))
        Fail(reason);
}

}  // namespace ardevo
