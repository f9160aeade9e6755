#include "app/learner_history.h"

#include <system_error>

#include "app/data_folders.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/file_access.h"
#include "history/history_recorder.h"
#include "history/review_answers.h"

namespace ardevo {

namespace {

HistoryRecorder* Connected = nullptr;

}  // namespace

HistoryDatabase* ConnectedHistoryDatabase() {
    return Connected ? Connected->Database() : nullptr;
}

std::filesystem::path LearnerHistoryFile() {
    return LearnerDataLocation() / "history.sqlite";
}

LearnerHistory::LearnerHistory(PlatformServices& platform, const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    recorder_ = std::make_unique<HistoryRecorder>(
        file, HistoryOptions{}, [&platform](const std::string& utf8) {
            // Bytes that are no UTF-8 show as '?', as in a path.
            platform.MessageBox(PathText(std::filesystem::path(utf8)), "Historique",
                                MessageIcon::Exclamation);
        });
    recorder_->Open();
    ardevo::Recorder = recorder_.get();
    practice_ = std::make_unique<HistoryPractice>(*recorder_);
    PastPractice = practice_.get();
    Connected = recorder_.get();
}

LearnerHistory::~LearnerHistory() {
    if (PastPractice == practice_.get())
        PastPractice = nullptr;
    if (ardevo::Recorder == recorder_.get())
        ardevo::Recorder = nullptr;
    if (Connected == recorder_.get())
        Connected = nullptr;
}

std::unique_ptr<LearnerHistory> OpenLearnerHistory(PlatformServices& platform) {
    if (!RecordLearnerHistory)
        return nullptr;
    return std::make_unique<LearnerHistory>(platform, LearnerHistoryFile());
}

namespace {

std::unique_ptr<LearnerHistory>& KeptHistory() {
    static std::unique_ptr<LearnerHistory> kept;
    return kept;
}

}  // namespace

void StartLearnerHistory(PlatformServices& platform) {
    // The old one is closed first: the same file is never open twice.
    KeptHistory().reset();
    KeptHistory() = OpenLearnerHistory(platform);
}

void StopLearnerHistory() {
    KeptHistory().reset();
}

LearnerHistory* CurrentLearnerHistory() {
    return KeptHistory().get();
}

}  // namespace ardevo
