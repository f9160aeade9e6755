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

LearnerHistory* Connected = nullptr;

// The past answers a review is planned from, read from the database opened first: a review
// asked before any answer of the run still finds the learner's history.
class OpeningPractice final : public PracticeHistory {
public:
    explicit OpeningPractice(HistoryRecorder& recorder) : recorder_(recorder), read_(recorder) {}

    std::optional<std::vector<PastAnswer>> AnswersTo(const std::string& learner,
                                                     const RecordedQuiz& quiz) override {
        recorder_.Open();
        return read_.AnswersTo(learner, quiz);
    }

private:
    HistoryRecorder& recorder_;
    HistoryPractice read_;
};

}  // namespace

HistoryDatabase* ConnectedHistoryDatabase() {
    return Connected ? Connected->Database() : nullptr;
}

HistoryDatabase* LearnerHistory::Database() {
    return recorder_->Open() ? recorder_->Database() : nullptr;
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
    // Opened at the first answer or the first reader, not here: a start loads no SQLite, and a
    // database that cannot be kept is told to the learner then.
    ardevo::Recorder = recorder_.get();
    practice_ = std::make_unique<OpeningPractice>(*recorder_);
    PastPractice = practice_.get();
    Connected = this;
}

LearnerHistory::~LearnerHistory() {
    if (PastPractice == practice_.get())
        PastPractice = nullptr;
    if (ardevo::Recorder == recorder_.get())
        ardevo::Recorder = nullptr;
    if (Connected == this)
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
