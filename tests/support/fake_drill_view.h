#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/drill_view.h"
#include "engine/program_state.h"
#include "files/configuration_block.h"
#include "tests/support/fake_platform.h"
#include "tests/support/queued_answers.h"

namespace ardevo::testing {

// The screen as the session and the cycle see it, without a widget: every call is recorded
// in `calls`, the typed answers and the ranking comments come from queues, and a
// configuration block sets the sound as the main dialog's does (the dimensions are set
// before the view is given the block). The
// comment and the ranking list also go into the platform's events, where the learner sees
// them between the message boxes.
class FakeDrillView : public DrillView {
public:
    explicit FakeDrillView(FakePlatform& platform) : platform_(platform) {}

    std::vector<std::string> calls;
    std::deque<std::string> answers;                  // UTF-8, as typed
    std::deque<std::optional<std::string>> comments;  // UTF-8; nullopt: Cancel
    std::optional<ConfigurationBlock> configuration;  // the last block read
    int fontsApplied = 0;
    // Every answer judged, as "verdict typed | expected" (UTF-8), kept apart from `calls`.
    std::vector<std::string> judgements;
    // Runs when the comment is asked, before it is answered (what is on disk meanwhile).
    std::function<void()> whileCommentAsked;

    void ShowPanel() override { calls.push_back("ShowPanel"); }
    void ShowQuestion() override { calls.push_back("ShowQuestion"); }
    void ReadAnswer(std::string& buffer) override {
        calls.push_back("ReadAnswer");
        if (answers.empty()) {
            ADD_FAILURE() << "an answer was read but none was typed";
            buffer.clear();
            return;
        }
        buffer = std::move(answers.front());
        answers.pop_front();
    }
    void UpdateStatus() override { calls.push_back("UpdateStatus"); }
    void UpdateAnswerRows() override { calls.push_back("UpdateAnswerRows"); }
    void ShowJudgement(const std::string& typed, const std::string& expected,
                       const Judgement& judgement) override {
        static constexpr const char* kVerdicts[] = {"right", "wrong", "tolerated"};
        judgements.push_back(std::string(kVerdicts[static_cast<int>(judgement.verdict)]) + " " +
                             typed + " | " + expected);
    }
    void ShowRanking() override {
        calls.push_back("ShowRanking");
        platform_.events.push_back({"ranking", "", ""});
    }
    void AskRankingComment(std::string& buffer) override {
        calls.push_back("AskRankingComment");
        platform_.events.push_back({"comment", "", ""});
        if (whileCommentAsked)
            whileCommentAsked();
        if (auto comment = NextAnswer(comments, "ranking comment"))
            buffer = std::move(*comment);
    }
    void TakeConfiguration(const ConfigurationBlock& block) override {
        calls.push_back("TakeConfiguration");
        configuration = block;
        SoundOn = block.soundOn;
    }
    void ApplyConfiguredFont() override {
        calls.push_back("ApplyConfiguredFont");
        ++fontsApplied;
    }

private:
    FakePlatform& platform_;
};

}  // namespace ardevo::testing
