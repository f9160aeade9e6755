/*
 * Runs learner sessions against a three-place ranking list on disk while another process or a
 * callback changes, owns or locks that list. The fixture starts one session to create the list and
 * keeps its bytes, and the tests put these back to begin from the same state. Cases that depend on
 * a user's rights or on a lock run in forked children, whose end carries the verdict back to the
 * parent. The parent then reads the list from disk, because the child's session and fake desktop
 * are gone with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/session_messages.h"
#include "files/file_access.h"
#include "files/file_lock.h"
#include "tests/engine/child_process.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

std::string Told(const char* format, std::initializer_list<fs::path> files) {
    return FormatWithPaths(format, files);
}

// A sorted set makes two listings comparable, since directory_iterator gives no fixed order.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A list of three shared by a class: the quiz in its own folder, learners entering results
// while others do, in folders they may not create files in.
class SharedRankingTest : public RankingSessionTest {
protected:
    // The snapshot has to follow Start, which creates the list. Replacing the platform afterwards
    // drops the events of this first session, so a test sees only its own messages.
    void SetUp() override {
        RankingSessionTest::SetUp();
        quizDir_ = Dir() / "quiz";
        fs::create_directories(quizDir_);
        files_ = WriteQuiz(quizDir_);
        Start(files_.quiz);  // makes the list
        ASSERT_EQ(Session->Loaded, 1);
        initialList_ = ReadBytes(List());
        platform = FakePlatform();
    }
    // Write permission comes back before the base tear-down, because a folder without it refuses
    // the removal of its entries.
    void TearDown() override {
        ::chmod(quizDir_.c_str(), 0755);
        RankingSessionTest::TearDown();
    }
    fs::path List() const { return quizDir_ / "QUIZ.SCO"; }

    // The quiz folder takes no new file from the unprivileged writer; its list, its index
    // (opened for update at load) and the learner's data folder stay the writer's.
    void MakeQuizFolderReadOnly() {
        // Root passes permission checks, so the writer becomes Nobody and is given the files it
        // must update. The quiz folder itself stays root's: 0755 then lets Nobody enter and read
        // but not create. Without root the writer is the current user, who owns the folder, so its
        // own write bit has to go: 0555.
        if (::getuid() == 0) {
            ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
            for (const fs::path& owned : {List(), files_.index, LearnerFolder()})
                ASSERT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
        }
        ASSERT_EQ(::chmod(quizDir_.c_str(), ::getuid() == 0 ? 0755 : 0555), 0);
    }

    // Runs `body` as the unprivileged writer; skips (with the reason) where it cannot be.
    ChildEnd AsUnprivilegedWriter(const std::function<void()>& body) {
        // The change of user happens in a child, so the parent keeps its rights for the checks and
        // the clean-up.
        return RunInChild([&] {
            if (!BecomeUnprivilegedWriter())
                return ChildCannot;
            // Root's rights would hide the fault: the folder must refuse the writer.
            const int probe =
                ::open((quizDir_ / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // Only EACCES proves that the folder refuses the writer. A successful creation or
            // another error means the condition under test is absent, and the case is reported as
            // impossible instead of failed.
            if (probe >= 0 || errno != EACCES)
                return ChildCannot;
            body();
            return ChildVerdict();
        });
    }

    fs::path quizDir_;
    QuizFiles files_;
    Bytes initialList_;
};

// Another instance enters better results while the learner types her comment.
TEST_F(SharedRankingTest, ALearnerPushedOutWhileTypingIsToldAndSeesTheListOnDisk) {
    // Scores are level, then right answers. Her {1, 2} loses to {1, 3} in the last place of the
    // first case; in the third it comes below {2, 0} and above {0, 0}.
    struct Case {
        const char* name;
        std::vector<ScoreRecord> meanwhile;  // what the other instance leaves on disk
        bool pushedOut;
    };
    // The learner passes level 1 with 2 right answers.
    const Case cases[] = {
        {"all three places taken by better results", {{2, 0}, {1, 5}, {1, 3}}, true},
        {"an equal result entered first keeps its place", {{1, 2}, {1, 2}, {1, 2}}, true},
        {"one better result: she moves down a place", {{2, 0}, {0, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform = FakePlatform();
        // The list is restored before Start, so the session loads the initial entries and not
        // those left by the previous case.
        WriteBytes(List(), initialList_);
        Start(files_.quiz);
        ASSERT_EQ(Session->Loaded, 1);
        auto theirs = *ReadRankingFile(ReadBytes(List()), 3);
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            theirs[i].score = c.meanwhile[i];
            theirs[i].comment = MakeRankingField<RankingCommentSize>("autre");
        }
        // The write lands while the comment is being asked for, after the session has loaded its
        // list and before the entry is stored. A session that saved its loaded copy would erase
        // these results.
        view.whileCommentAsked = [&] { WriteBytes(List(), WriteRankingFile(theirs)); };
        EnterWithComment("moi");
        // The callback refers to `theirs`, which ends with this iteration, so it must not outlive
        // it.
        view.whileCommentAsked = nullptr;

        const auto told = platform.MessageTexts();
        const std::string pushedOut = kPushedOutOfRanking;
        const auto message = std::find(told.begin(), told.end(), pushedOut);
        EXPECT_EQ(message != told.end(), c.pushedOut) << ::testing::PrintToString(told);
        EXPECT_FALSE(ToldOfAFailedWrite());
        const Bytes onDisk = ReadBytes(List());
        // Both outcomes must leave the session's entries equal to the file, including the results
        // the other instance wrote.
        EXPECT_EQ(WriteRankingFile(Session->RankingEntries()), onDisk);
        const auto comments = Comments(List());
        if (c.pushedOut) {
            EXPECT_EQ(onDisk, WriteRankingFile(theirs));
            // Told before the list is shown.
            const auto& events = platform.events;
            const auto shown = std::find_if(events.begin(), events.end(),
                                            [](const auto& e) { return e.kind == "ranking"; });
            const auto said = std::find_if(events.begin(), events.end(),
                                           [&](const auto& e) { return e.text == pushedOut; });
            EXPECT_LT(said - events.begin(), shown - events.begin());
        } else {
            EXPECT_EQ(comments, (std::vector<std::string>{"autre", "moi", "autre"}));
        }
    }
}

// A class folder with the sticky bit: the list is another learner's, writable by all, and the
// folder refuses to let anyone else's file replace it.
TEST_F(SharedRankingTest, AStickyFolderWhoseListIsAnotherLearnersTakesTheEntryInPlace) {
    if (::getuid() != 0)
        GTEST_SKIP() << "giving the list to another learner needs root";
    if (const std::string why = WhyUnprivilegedCannotReach(Dir().parent_path()); !why.empty())
        GTEST_SKIP() << why;
    const uid_t otherLearner = 4242;
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    // With the sticky bit, only the owner of the file or folder, or root, may rename over or
    // delete an entry. Nobody can therefore create files here but cannot replace the list.
    ASSERT_EQ(::chmod(quizDir_.c_str(), 01777), 0);
    ASSERT_EQ(::chown(List().c_str(), otherLearner, otherLearner), 0);
    for (const fs::path& shared : {List(), files_.index})
        ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    ASSERT_EQ(::chown(LearnerFolder().c_str(), Nobody, Nobody), 0);
    struct stat before {};
    ASSERT_EQ(::stat(List().c_str(), &before), 0);
    const auto namesBefore = Names(quizDir_);

    const ChildEnd end = RunInChild([&] {
        if (!BecomeUser(Nobody, Nobody))
            return ChildCannot;
        Start(files_.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EnterWithComment("collant");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        return ChildVerdict();
    });
    ASSERT_FALSE(end.Cannot());
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(Comments(List()), (std::vector<std::string>{"collant", "", ""}));
    struct stat after {};
    ASSERT_EQ(::stat(List().c_str(), &after), 0);
    // Renaming a new file over the list would change its inode; the same inode and owner show that
    // the bytes were written into the existing file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, otherLearner);
    EXPECT_EQ(Names(quizDir_), namesBefore) << "a staged copy was left behind";
    EXPECT_TRUE(fs::is_empty(LearnerFolder() / "unfinished-writes"));
}

// A lock that another program keeps: a short wait, then a message that says so; let go while
// the comment is typed, the entry is made without a word.
TEST_F(SharedRankingTest, AListLockedByAStuckProgramIsToldAfterAShortWait) {
    for (const bool releasedWhileTyping : {false, true}) {
        SCOPED_TRACE(releasedWhileTyping ? "let go while the comment is typed" : "never let go");
        WriteBytes(List(), initialList_);
        // Three signals order the two processes: the lock is held, the lock may go, the lock is
        // gone. Each side closes the ends it does not use, so a reader can see end-of-file once
        // the writer has gone.
        Pipe locked, release, released;
        const pid_t holder = StartChild(
            [&] {
                locked.CloseRead();
                release.CloseWrite();
                released.CloseRead();
                FileLock lock = FileLock::Acquire(List());
                if (!lock)
                    return ChildFailed;
                locked.Send();
                release.Receive(30000);
                lock.Release();
                released.Send();
                return ChildPassed;
            },
            40);
        locked.CloseWrite();
        release.CloseRead();
        released.CloseWrite();
        // The session starts only once the holder has the lock; otherwise it could get there
        // first.
        ASSERT_TRUE(locked.Receive());

        // A window frozen for two ten-second waits ends at the child's alarm.
        const ChildEnd end = RunInChild(
            [&] {
                Start(files_.quiz);
                // Messages from loading under the lock are dropped, so only those of the entry are
                // judged.
                platform.events.clear();
                if (releasedWhileTyping) {
                    view.whileCommentAsked = [&] {
                        release.Send();
                        // Waiting for the reply guarantees that the lock is gone before the
                        // comment is returned; sending alone would leave a race.
                        EXPECT_TRUE(released.Receive());
                    };
                }
                EnterWithComment("attente");
                const auto told = platform.MessageTexts();
                const bool toldLocked = std::find(told.begin(), told.end(),
                                                  Told(kRankingLocked, {List()})) != told.end();
                EXPECT_EQ(toldLocked, !releasedWhileTyping) << ::testing::PrintToString(told);
                // An entry refused because of the lock must not stay in memory either: the session
                // shows what the file holds.
                EXPECT_EQ(WriteRankingFile(Session->RankingEntries()), ReadBytes(List()));
                return ChildVerdict();
            },
            8);
        // Closing the last write end wakes a holder that was never told to let go. It has to
        // precede the wait, which would otherwise last until the holder's own time limit.
        release.CloseWrite();
        WaitForChild(holder);
        EXPECT_TRUE(end.Passed()) << Describe(end);
        EXPECT_EQ(Comments(List()), releasedWhileTyping
                                        ? (std::vector<std::string>{"attente", "", ""})
                                        : (std::vector<std::string>{"", "", ""}));
    }
}

// A hundred bytes is not the length of a list of three. The quiz folder takes no new file, so the
// backup goes to the learner's folder and the list is rewritten where it stands.
TEST_F(SharedRankingTest, AListOfTheWrongLengthInAReadOnlyFolderIsRecreatedInPlace) {
    const Bytes damaged(100, 0x41);
    WriteBytes(List(), damaged);
    if (::getuid() == 0) {
        if (const std::string why = WhyUnprivilegedCannotReach(Dir().parent_path()); !why.empty())
            GTEST_SKIP() << why;
    }
    MakeQuizFolderReadOnly();
    const auto namesBefore = Names(quizDir_);
    const fs::path backup = LearnerFolder() / "damaged-lists" / "QUIZ.SCO.bak";

    const ChildEnd end = AsUnprivilegedWriter([&] {
        Start(files_.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        // The whole message list is compared, so a second message would fail the test too.
        EXPECT_EQ(platform.MessageTexts(),
                  std::vector<std::string>{Told(kRankingRecreatedInPlace, {List(), backup})});
        EnterWithComment("neuf");
        EXPECT_FALSE(ToldOfAFailedWrite());
    });
    if (end.Cannot())
        GTEST_SKIP() << "the folder cannot be made read-only to the writer here";
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(ReadBytes(backup), damaged);
    EXPECT_EQ(Comments(List()), (std::vector<std::string>{"neuf", "", ""}));
    EXPECT_EQ(Names(quizDir_), namesBefore);
}

}  // namespace
}  // namespace ardevo::testing
