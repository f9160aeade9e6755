#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_change_hook.h"
#include "tests/engine/child_process.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Two instances of the program on one quiz, each its own process with its own session, both
// having read the list when they loaded it.
class RankingRaceTest : public RankingSessionTest {};

// The paused instance's channels: it tells it has stopped, then waits to be let go.
Pipe* PausedChannel = nullptr;
Pipe* ReleaseChannel = nullptr;

void PauseAtTheFirstChange(FileChange) {
    BeforeFileChange = nullptr;
    PausedChannel->Send();
    ReleaseChannel->Receive();
}

TEST_F(RankingRaceTest, AnInstanceEnteringWhileAnotherIsMidWriteKeepsBothEntries) {
    const QuizFiles files = WriteQuiz(Dir());
    Start(files.quiz);  // makes the list both instances load
    ASSERT_EQ(Session->Loaded, 1);
    const fs::path list = Dir() / "QUIZ.SCO";

    Pipe paused, release;
    const pid_t first = StartChild([&] {
        paused.CloseRead();
        release.CloseWrite();
        Start(files.quiz);
        if (Session->Loaded != 1)
            return ChildFailed;
        PausedChannel = &paused;
        ReleaseChannel = &release;
        // Stops inside the insertion, at its first change of a file, holding the lock.
        BeforeFileChange = PauseAtTheFirstChange;
        EnterWithComment("A");
        return ChildVerdict();
    });
    paused.CloseWrite();
    ASSERT_TRUE(paused.Receive()) << "the first instance never reached its write";
    EXPECT_EQ(Comments(list), (std::vector<std::string>{"", "", ""}));

    Pipe loaded, lifeline;
    const pid_t second = StartChild([&] {
        paused.CloseRead();
        release.CloseWrite();
        loaded.CloseRead();
        lifeline.CloseRead();
        Start(files.quiz);
        loaded.Send();
        if (Session->Loaded != 1)
            return ChildFailed;
        EnterWithComment("B");
        return ChildVerdict();
    });
    loaded.CloseWrite();
    lifeline.CloseWrite();
    ASSERT_TRUE(loaded.Receive()) << "the second instance did not load";
    // Room for the second to get to the lock the first holds and wait there; it cannot end
    // before the first is let go, unless it writes without the lock.
    lifeline.Receive(200);
    release.Send();

    const ChildEnd a = WaitForChild(first);
    const ChildEnd b = WaitForChild(second);
    EXPECT_TRUE(a.Passed()) << Describe(a);
    EXPECT_TRUE(b.Passed()) << Describe(b);
    // Equal results: the later entry takes the place after the earlier one.
    EXPECT_EQ(Comments(list), (std::vector<std::string>{"A", "B", ""}));
}

TEST_F(RankingRaceTest, TwoInstancesEnteringAtOnceKeepBothEntriesEveryTime) {
    const std::vector<std::string> eitherOrder[] = {{"A", "B", ""}, {"B", "A", ""}};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const fs::path dir = Dir() / std::to_string(round);
        fs::create_directories(dir);
        const QuizFiles files = WriteQuiz(dir);
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1);

        Pipe ready, go;
        pid_t instances[2] = {};
        for (const int i : {0, 1}) {
            instances[i] = StartChild([&, i] {
                ready.CloseRead();
                go.CloseWrite();
                Start(files.quiz);
                ready.Send();
                // Both have loaded the list; both are let go at once.
                go.Receive();
                if (Session->Loaded != 1)
                    return ChildFailed;
                EnterWithComment(i == 0 ? "A" : "B");
                return ChildVerdict();
            });
        }
        ready.CloseWrite();
        const bool bothLoaded = ready.Receive() && ready.Receive();
        go.CloseWrite();
        for (const pid_t pid : instances) {
            const ChildEnd end = WaitForChild(pid);
            EXPECT_TRUE(end.Passed()) << Describe(end);
        }
        ASSERT_TRUE(bothLoaded);
        const auto comments = Comments(dir / "QUIZ.SCO");
        ASSERT_TRUE(comments == eitherOrder[0] || comments == eitherOrder[1])
            << ::testing::PrintToString(comments);
    }
}

}  // namespace
}  // namespace ardevo::testing
