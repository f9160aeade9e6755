#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "files/file_change_hook.h"
#include "tests/engine/child_process.h"
#include "tests/engine/configuration_bytes.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Every file of a folder by name (only regular files are ever written there).
using FolderState = std::map<std::string, Bytes>;

FolderState StateOf(const fs::path& folder) {
    FolderState state;
    for (const auto& entry : fs::directory_iterator(folder))
        state[entry.path().filename().string()] = ReadBytes(entry.path());
    return state;
}

std::optional<Bytes> FileIn(const FolderState& state, const std::string& name) {
    const auto found = state.find(name);
    return found == state.end() ? std::nullopt : std::optional<Bytes>(found->second);
}

// A staged file's name: what a kill between its creation and its rename leaves behind.
bool IsStagedName(const std::string& name) {
    return name.starts_with(".ardevo-");
}

int CallsLeft = 0;
int CallsSeen = 0;
void CountCall(FileChange) {
    ++CallsSeen;
}
void KillAtTheChosenCall(FileChange) {
    if (--CallsLeft == 0)
        ::raise(SIGKILL);
}

// The program killed (SIGKILL) at each call that changes a file, in turn, during each of its
// writes: every file of the quiz is then its old or its new content, and the next start loads
// the quiz and enters a result.
class KillDuringWriteTest : public RankingSessionTest {
protected:
    struct Scenario {
        const char* name;
        // Makes the folder as it is before the write.
        std::function<void(const QuizFiles&)> prepare;
        // The run that writes, from the program's start.
        std::function<void(const QuizFiles&)> run;
    };

    std::vector<Scenario> Scenarios() {
        const auto quizWithList = [this](const QuizFiles& files) { MakeList(files); };
        return {
            {"FirstOpeningMakesTheList", [](const QuizFiles&) {},
             [this](const QuizFiles& files) { Start(files.quiz); }},
            {"RankingInsertion", quizWithList,
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EnterWithComment("K");
             }},
            {"ConfigurationSave",
             [this](const QuizFiles& files) {
                 MakeList(files);
                 WriteBytes(files.quiz.parent_path() / "QUIZ.CFG", ConfigurationBytes(9));
             },
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EXPECT_TRUE(WriteWholeFile(Session->ConfigFileName, ConfigurationBytes(11)));
             }},
            {"LevelWrite", quizWithList,
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EXPECT_TRUE(Session->WriteInitialLevel(2));
             }},
        };
    }

    // Two levels, so that the level write has another level to write.
    QuizFiles Prepare(const Scenario& scenario, const fs::path& dir) {
        fs::create_directories(dir);
        const QuizFiles files = WriteQuiz(dir, 2);
        scenario.prepare(files);
        return files;
    }

    void MakeList(const QuizFiles& files) {
        Start(files.quiz);
        EXPECT_EQ(Session->Loaded, 1);
    }

    // A fresh run on what the kill left: the quiz loads and a result enters the list.
    void ExpectTheNextStartWorks(const QuizFiles& files) {
        platform = FakePlatform();
        view.comments.clear();
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EnterWithComment("next");
        EXPECT_FALSE(ToldOfAFailedWrite());
        const auto comments = Comments(files.quiz.parent_path() / "QUIZ.SCO");
        EXPECT_NE(std::find(comments.begin(), comments.end(), "next"), comments.end())
            << ::testing::PrintToString(comments);
    }
};

TEST_F(KillDuringWriteTest, EveryFileIsOldOrNewAndTheNextStartWorks) {
    int kills = 0;
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        const fs::path base = Dir() / scenario.name;

        // The whole write, counting its changes, gives the new content of every file.
        const QuizFiles counted = Prepare(scenario, base / "counted");
        const FolderState before = StateOf(counted.quiz.parent_path());
        CallsSeen = 0;
        BeforeFileChange = CountCall;
        scenario.run(counted);
        BeforeFileChange = nullptr;
        const FolderState after = StateOf(counted.quiz.parent_path());
        const int changes = CallsSeen;
        ASSERT_GT(changes, 0);
        ASSERT_NE(before, after);
        RecordProperty(std::string(scenario.name) + "Changes", changes);

        for (int k = 1; k <= changes; ++k) {
            SCOPED_TRACE("killed at change " + std::to_string(k));
            const QuizFiles files = Prepare(scenario, base / std::to_string(k));
            const fs::path dir = files.quiz.parent_path();
            ASSERT_EQ(StateOf(dir), before);
            const ChildEnd end = RunInChild([&] {
                CallsLeft = k;
                BeforeFileChange = KillAtTheChosenCall;
                scenario.run(files);
                return ChildPassed;
            });
            ASSERT_EQ(end.signal, SIGKILL) << Describe(end);
            ++kills;

            const FolderState now = StateOf(dir);
            for (const auto& [name, bytes] : now) {
                EXPECT_TRUE(before.contains(name) || after.contains(name) || IsStagedName(name))
                    << name;
            }
            for (const auto* state : {&before, &after}) {
                for (const auto& [name, bytes] : *state) {
                    const auto held = FileIn(now, name);
                    EXPECT_TRUE(held == FileIn(before, name) || held == FileIn(after, name))
                        << name << " is neither its old nor its new content";
                }
            }
            // A staged file left by the kill is acceptable: a hidden name the program never
            // reads nor takes for a quiz file. The next run ignores it and stages its own.
            ExpectTheNextStartWorks(files);
            for (const auto& [name, bytes] : now) {
                if (IsStagedName(name)) {
                    EXPECT_EQ(FileIn(StateOf(dir), name), bytes) << name;
                }
            }
        }
    }
    RecordProperty("Kills", kills);
}

}  // namespace
}  // namespace ardevo::testing
