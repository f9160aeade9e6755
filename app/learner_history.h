#pragma once

#include <filesystem>
#include <memory>

namespace ardevo {

class HistoryDatabase;
class HistoryRecorder;
class PlatformServices;
class PracticeHistory;

// Whether the learner's answers are kept: on, unless switched off here (a learner setting
// will choose it).
inline bool RecordLearnerHistory = true;

// The history in the learner's data folder.
std::filesystem::path LearnerHistoryFile();

// The learner's history connected to the drill for as long as it lives, as its record and as
// the past answers a review series is planned from; its database is opened at the first answer
// or the first reader (a review, the progress, the clearing). A failure to keep it, at the
// opening or at any answer, is told once through `platform`'s message box; the drill goes on.
class LearnerHistory {
public:
    LearnerHistory(PlatformServices& platform, const std::filesystem::path& file);
    ~LearnerHistory();
    LearnerHistory(const LearnerHistory&) = delete;
    LearnerHistory& operator=(const LearnerHistory&) = delete;

    HistoryRecorder& Recorder() { return *recorder_; }
    // The database, opened now if nothing opened it yet; nothing when it cannot be.
    HistoryDatabase* Database();

private:
    std::unique_ptr<HistoryRecorder> recorder_;
    std::unique_ptr<PracticeHistory> practice_;
};

// Whether this run shows the learner's progress (the Jeu menu's item): the desktop run does,
// whether the history is kept or not; a replay and the tests do not. Written by the program.
inline bool OfferLearnerProgress = false;
// The database of the learner's history connected now, opened if nothing opened it yet; nothing
// when none is, or it cannot be opened.
HistoryDatabase* ConnectedHistoryDatabase();

// The history at LearnerHistoryFile(), or none when RecordLearnerHistory is off.
std::unique_ptr<LearnerHistory> OpenLearnerHistory(PlatformServices& platform);

// The history this run keeps, held here so that the properties menu can close and reopen it.
// StartLearnerHistory replaces it with OpenLearnerHistory's; StopLearnerHistory closes it (and
// must run before `platform` goes, its failures being told there). These two are its only
// writers.
void StartLearnerHistory(PlatformServices& platform);
void StopLearnerHistory();
// The history kept now, or null.
LearnerHistory* CurrentLearnerHistory();

}  // namespace ardevo
