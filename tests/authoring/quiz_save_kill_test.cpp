// A save over a quiz killed (SIGKILL) at each of its calls that change a file: the quiz then
// opens as the old one or the new one, never a mix, its ranking list and configuration as they
// were, and the next save puts a whole quiz in place.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>

#include "authoring/quiz_loader.h"
#include "authoring/quiz_save.h"
#include "files/file_change_hook.h"
#include "files/ranking_file.h"
#include "tests/authoring/saved_quiz_source.h"
#include "tests/engine/child_process.h"
#include "tests/engine/configuration_bytes.h"
#include "tests/engine/ranking_session_fixture.h"
#include "tests/support/folder_state.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

int CallsSeen = 0;
void CountCall(FileChange) {
    ++CallsSeen;
}

int CallsLeft = 0;
void KillAtTheChosenCall(FileChange) {
    if (--CallsLeft == 0)
        ::raise(SIGKILL);
}

class QuizSaveKillTest : public RankingSessionTest {
protected:
    // The quiz as a learner left it: drilled into its ranking list, with a configuration.
    void PrepareTemplate(const fs::path& folder) {
        fs::create_directories(folder);
        SaveAsQuiz(CapitalsSource("Rome"), folder);
        Start(folder / "QUIZ.INW");
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EnterWithComment("K");
        ASSERT_EQ(Comments(folder / "QUIZ.SCO"), (std::vector<std::string>{"K", "", ""}));
        WriteBytes(folder / "QUIZ.CFG", ConfigurationBytes(9));
    }

    static void Copy(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy(from, to, fs::copy_options::recursive);
    }
};

// The list's comments as the quiz's length reads it; nothing when it is no list of that length.
std::vector<std::string> ListComments(const fs::path& sco, std::int16_t length) {
    std::vector<std::string> comments;
    if (const auto entries = ReadRankingFile(ReadBytes(sco), length)) {
        for (const auto& entry : *entries)
            comments.push_back(RankingFieldText(entry.comment));
    }
    return comments;
}

TEST_F(QuizSaveKillTest, AKillAtAnyCallLeavesTheOldQuizOrTheNewOneWhole) {
    const fs::path original = Dir() / "original";
    PrepareTemplate(original);
    const FolderState before = StateOf(original);
    struct Scenario {
        const char* name;
        std::int16_t listLength;  // the new quiz's; 3 keeps the list's bytes
    };
    for (const Scenario scenario : {Scenario{"SameList", 3}, Scenario{"LongerList", 5}}) {
        SCOPED_TRACE(scenario.name);
        QuizSource next = CapitalsSource("Roma");
        next.rankingLength = scenario.listLength;
        const bool carried = scenario.listLength != 3;

        // The whole save, counting its calls, gives the new content of every file.
        const fs::path counted = Dir() / scenario.name / "counted";
        Copy(original, counted);
        CallsSeen = 0;
        BeforeFileChange = CountCall;
        const bool saved = SaveAsQuiz(next, counted).ok();
        BeforeFileChange = nullptr;
        ASSERT_TRUE(saved);
        const FolderState after = StateOf(counted);
        ASSERT_GT(CallsSeen, 0);
        ASSERT_NE(before.at("QUIZ.INW"), after.at("QUIZ.INW"));
        EXPECT_EQ(after.at("QUIZ.SCO") == before.at("QUIZ.SCO"), !carried);
        RecordProperty(std::string(scenario.name) + "Changes", CallsSeen);

        for (int k = 1; k <= CallsSeen; ++k) {
            SCOPED_TRACE("killed at call " + std::to_string(k));
            const fs::path dir = Dir() / scenario.name / ("kill" + std::to_string(k));
            Copy(original, dir);
            const ChildEnd end = RunInChild([&] {
                CallsLeft = k;
                BeforeFileChange = KillAtTheChosenCall;
                SaveQuiz(next, QuizRequest(dir));
                return ChildPassed;
            });
            ASSERT_EQ(end.signal, SIGKILL) << Describe(end);

            // Every file of the save the quiz file belongs to is there whole; anything else is
            // a file of the other save or a staged one. The list, carried over after the quiz
            // file, may still be the old one under the new quiz file.
            const FolderState now = StateOf(dir);
            const bool isNew = now.at("QUIZ.INW") == after.at("QUIZ.INW");
            ASSERT_TRUE(isNew || now.at("QUIZ.INW") == before.at("QUIZ.INW"));
            const FolderState& whole = isNew ? after : before;
            const FolderState& other = isNew ? before : after;
            for (const auto& [name, bytes] : whole) {
                EXPECT_TRUE((now.contains(name) && now.at(name) == bytes) ||
                            (name == "QUIZ.SCO" && isNew && now.at(name) == other.at(name)))
                    << name << " is not as its quiz file needs it";
            }
            for (const auto& [name, bytes] : now) {
                EXPECT_TRUE(whole.contains(name) ||
                            (other.contains(name) && other.at(name) == bytes) || IsStagedName(name))
                    << name;
            }
            EXPECT_EQ(now.at("QUIZ.CFG"), before.at("QUIZ.CFG"));

            const auto load = LoadQuiz(dir / "QUIZ.INW");
            ASSERT_TRUE(load.quiz) << load.error;
            EXPECT_EQ(load.quiz->dictionary,
                      isNew ? after.at("capitales-2.DIC") : before.at("capitales.DIC"));
            // The program opens it, with the learner's list when it is the one it reads.
            const std::int16_t length = isNew ? scenario.listLength : 3;
            const bool listFits = ReadRankingFile(now.at("QUIZ.SCO"), length).has_value();
            std::vector<std::string> comments(static_cast<std::size_t>(length), "");
            comments[0] = "K";
            platform = FakePlatform();
            Start(dir / "QUIZ.INW");
            ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
            if (listFits) {
                EXPECT_EQ(ListComments(dir / "QUIZ.SCO", length), comments);
                EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{});
            }

            // The next save puts a whole quiz in place over what the kill left.
            SaveAsQuiz(CapitalsSource("Rom"), dir);
            const auto again = LoadQuiz(dir / "QUIZ.INW");
            ASSERT_TRUE(again.quiz) << again.error;
            std::set<std::string> names;
            for (const auto& [name, bytes] : StateOf(dir)) {
                if (!IsStagedName(name) && !name.ends_with(".bak"))
                    names.insert(name);
            }
            const std::string data = again.quiz->indexPath.stem().string();
            EXPECT_EQ(names, (std::set<std::string>{"QUIZ.INW", data + ".INT", data + ".DIC",
                                                    "QUIZ.SCO", "QUIZ.CFG"}));
            if (listFits) {
                EXPECT_EQ(ListComments(dir / "QUIZ.SCO", 3),
                          (std::vector<std::string>{"K", "", ""}));
            }
        }
    }
}

}  // namespace
}  // namespace ardevo::testing
