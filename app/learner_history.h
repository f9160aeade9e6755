#pragma once

#include <filesystem>
#include <memory>

namespace ardevo {

class HistoryRecorder;
class PlatformServices;

// Whether the learner's answers are kept: on, unless switched off here (a learner setting
// will choose it).
inline bool RecordLearnerHistory = true;

// The history in the learner's data folder.
std::filesystem::path LearnerHistoryFile();

// The learner's history opened and connected to the drill for as long as it lives. A failure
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
};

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
