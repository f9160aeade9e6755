#pragma once

#include <filesystem>
#include <memory>

namespace ardevo {

class HistoryPractice;
class HistoryDatabase;
class HistoryRecorder;
class PlatformServices;

// Whether the learner's answers are kept: on, unless switched off here (a learner setting
// will choose it).
inline bool RecordLearnerHistory = true;

// The history in the learner's data folder.
std::filesystem::path LearnerHistoryFile();

// The learner's history opened and connected to the drill for as long as it lives, as its
// record and as the past answers a review series is planned from. A failure
// to keep it, at the start or at any answer, is told once through `platform`'s message box;
// the drill goes on.
class LearnerHistory {
public:
    LearnerHistory(PlatformServices& platform, const std::filesystem::path& file);
    ~LearnerHistory();
    LearnerHistory(const LearnerHistory&) = delete;
    LearnerHistory& operator=(const LearnerHistory&) = delete;

    HistoryRecorder& Recorder() { return *recorder_; }

private:
    std::unique_ptr<HistoryRecorder> recorder_;
    std::unique_ptr<HistoryPractice> practice_;
};

// Whether this run shows the learner's progress (the Jeu menu's item): the desktop run does,
// whether the history is kept or not; a replay and the tests do not. Written by the program.
inline bool OfferLearnerProgress = false;
// The database of the learner's history connected now; nothing when none is, or it could not
// be opened.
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
