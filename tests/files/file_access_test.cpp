/*
 * Exercises whole-file and in-place writing, bounded reading, staging and locking on real files in
 * a temporary folder. A whole write normally stages a copy and renames it over the file; where no
 * copy can be made it may write over the old bytes, optionally keeping them in a guard file first.
 * Tests that drop privileges, lower limits or might block run their body in a forked child, whose
 * exit status carries the verdict back. The BeforeFileChange hook records or disturbs single
 * steps, and it must be reset after use because it is global.
 */
#include "files/file_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/file_change_hook.h"
#include "files/file_lock.h"
#include "files/staged_file.h"
#include "files/write_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/unprivileged_writer.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Nobody;
using testing::ReadBytes;
using testing::WriteBytes;

// Collects names including hidden ones, so that comparing the whole set reveals a temporary file
// left behind under any name.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Starts `body` in a child process (as Nobody when asked and run as root); a child that hangs
// is killed by its alarm, so a blocking open fails the test instead of stalling the suite.
pid_t StartChild(const std::function<int()>& body, bool unprivileged = false) {
    const pid_t pid = ::fork();
    // The child leaves through _exit and never returns into the test runner, which would otherwise
    // go on running the remaining tests in two processes.
    if (pid == 0) {
        ::alarm(60);
        // The group is changed first, because after giving up root the process may no longer
        // change it.
        if (unprivileged && ::getuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    return pid;
}

int WaitForChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Keeps a killed child apart from one that returned a status: the alarm, signal 14, gives 214.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// Limits, hooks and a dropped user id set in `body` end with the child, so the tests that follow
// keep the parent's rights.
int InChild(const std::function<int()>& body, bool unprivileged = false) {
    return WaitForChild(StartChild(body, unprivileged));
}

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_ = folder_.path() / "quiz";
        outside_ = folder_.path() / "outside";
        fs::create_directories(quiz_);
        fs::create_directories(outside_);
        // Lies beside the quiz folder, as the target that links planted inside it try to reach;
        // its content shows whether one was followed.
        victim_ = outside_ / "victim";
        WriteBytes(victim_, B("precious"));
    }

    // The quiz folder takes no new file; `list` in it stays writable (to Nobody under root).
    // The test skips where Nobody cannot pass into it; its caller then returns.
    void MakeQuizFolderReadOnly(const fs::path& list) {
        // Root passes permission checks, so under root the folder belongs to Nobody and the write
        // itself has to run in an unprivileged child.
        if (::getuid() == 0) {
            ASSERT_EQ(::chown(quiz_.c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::chown(list.c_str(), Nobody, Nobody), 0);
        }
        // Others get the right to pass through but not to list, which is enough for Nobody to open
        // paths below.
        fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::others_exec);
        ASSERT_EQ(::chmod(quiz_.c_str(), 0555), 0);
        if (::getuid() == 0 && !testing::OtherUserReaches(quiz_, Nobody, Nobody))
            GTEST_SKIP() << testing::kOtherUserShutOut;
    }
    // Gives the owner write permission again, without which the temporary folder's entries could
    // not be removed. It also runs after a skip or a failed assertion.
    void TearDown() override { ::chmod(quiz_.c_str(), 0755); }

    testing::TemporaryFolder folder_;
    fs::path quiz_;
    fs::path outside_;
    fs::path victim_;
};

TEST_F(FileAccessTest, PlantedTemporaryNamesAreSkippedNeverWritten) {
    const fs::path list = quiz_ / "LIST.SCO";
    WriteBytes(list, B("old"));
    // Names that an editor or a simple writer might use, one with this process's id. Each is a
    // link to the victim, so opening one for writing would destroy the victim's content.
    const std::vector<std::string> planted = {"LIST.SCO.tmp", "LIST.tmp", ".LIST.SCO.swp",
                                              "LIST.SCO.tmp-" + std::to_string(::getpid()),
                                              ".ardevo-tmp"};
    for (const auto& name : planted)
        fs::create_symlink(victim_, quiz_ / name);

    ASSERT_TRUE(WriteWholeFile(list, B("new")));
    // The first write replaces an existing file and this one creates a new file; both need a
    // temporary name and must pass over the planted ones.
    ASSERT_TRUE(WriteWholeFile(quiz_ / "NEW.CFG", B("made")));

    EXPECT_EQ(ReadBytes(list), B("new"));
    EXPECT_EQ(ReadBytes(quiz_ / "NEW.CFG"), B("made"));
    EXPECT_EQ(ReadBytes(victim_), B("precious"));
    std::set<std::string> expected(planted.begin(), planted.end());
    expected.insert({"LIST.SCO", "NEW.CFG"});
    EXPECT_EQ(Names(quiz_), expected) << "a temporary file was left behind";
    for (const auto& name : planted)
        EXPECT_TRUE(fs::is_symlink(quiz_ / name)) << name;
}

TEST_F(FileAccessTest, LinksLeavingTheFolderAreNeverWrittenThrough) {
    struct Case {
        // The last case points inside the folder but at nothing: a link is followed just to a file
        // that exists, so writing never creates its target.
        const char* name;
        fs::path target;  // the link's target
    };
    const fs::path missing = outside_ / "missing";
    const std::vector<Case> cases = {{"to a file outside", victim_},
                                     {"dangling, outside", missing},
                                     {"relative, outside", fs::path("..") / "outside" / "victim"},
                                     {"dangling, inside", "nothing-here"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = quiz_ / "QUIZ.INT";
        // Removes the previous round's link itself, not what it points to.
        fs::remove(link);
        fs::create_symlink(c.target, link);

        const FileResult whole = WriteWholeFile(link, B("new content"));
        const FileResult inPlace = WriteInPlace(link, 0, B("xx"));

        EXPECT_FALSE(whole);
        EXPECT_FALSE(whole.reason().empty());
        EXPECT_FALSE(inPlace);
        EXPECT_EQ(ReadBytes(victim_), B("precious"));
        // Opening a dangling link with permission to create would have made this file.
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_FALSE(fs::exists(quiz_ / "nothing-here"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Names(quiz_), std::set<std::string>{"QUIZ.INT"});
    }
}

TEST_F(FileAccessTest, ALinkWithinTheFolderIsWrittenThroughAndKept) {
    WriteBytes(quiz_ / "quiz.sco", B("old"));
    fs::create_symlink("quiz.sco", quiz_ / "QUIZ.SCO");

    // A rename onto the link's own name would replace the link, so the writer has to put the new
    // file at the link's target.
    ASSERT_TRUE(WriteWholeFile(quiz_ / "QUIZ.SCO", B("new")));
    // Overwrites one byte at offset 1, turning "new" into "nEw" through the same link.
    ASSERT_TRUE(WriteInPlace(quiz_ / "QUIZ.SCO", 1, B("E")));

    EXPECT_TRUE(fs::is_symlink(quiz_ / "QUIZ.SCO"));
    EXPECT_EQ(ReadBytes(quiz_ / "quiz.sco"), B("nEw"));
}

TEST_F(FileAccessTest, AReplacementKeepsTheModeOwnerAndGroup) {
    const fs::path list = quiz_ / "SHARED.SCO";
    WriteBytes(list, B("old"));
    // Mode 0660 clashes with the umask set below: a file created under 022 would lose the group's
    // write permission and end as 0640 unless its mode is set explicitly.
    ASSERT_EQ(::chmod(list.c_str(), 0660), 0);
    const bool root = ::getuid() == 0;
    // Giving a file to another owner takes root, so an ordinary run checks the mode alone.
    if (root) {
        ASSERT_EQ(::chown(list.c_str(), 4321, 8765), 0);
    }
    const mode_t umask = ::umask(022);

    const FileResult written = WriteWholeFile(list, B("new"));
    ::umask(umask);

    ASSERT_TRUE(written) << written.reason();
    struct stat status {};
    ASSERT_EQ(::stat(list.c_str(), &status), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    if (root) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 8765u);
    }
    EXPECT_EQ(ReadBytes(list), B("new"));
}

TEST_F(FileAccessTest, AReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
    const fs::path list = quiz_ / "LIST.SCO";
    // Twenty bytes against the nine of the new content: an in-place write that did not cut the
    // file would leave the old tail behind.
    WriteBytes(list, B("a longer old content"));
    MakeQuizFolderReadOnly(list);
    if (IsSkipped() || HasFatalFailure())
        return;

    const int status = InChild(
        [&] {
            const FileResult written = WriteWholeFile(list, B("short new"));
            // The fallback needs an existing file to write over, so a new name in this folder is
            // refused.
            const FileResult refused = WriteWholeFile(quiz_ / "NEW.SCO", B("x"));
            // Exit status is how the parent learns the outcome, since the child's memory is its
            // own.
            return written && !refused ? 0 : 1;
        },
        /*unprivileged=*/true);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(list), B("short new"));
    EXPECT_EQ(Names(quiz_), std::set<std::string>{"LIST.SCO"});
}

TEST_F(FileAccessTest, FifosAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((quiz_ / "QUIZ.INT").c_str(), 0644), 0);
    const std::vector<fs::path> targets = {quiz_ / "QUIZ.INT", "/dev/null", quiz_};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        // Opening a FIFO waits for the other end by default, so each target is tried in a child
        // that the alarm can end. /dev/null would accept the write without a trace, which is why
        // the return values are checked.
        const int status = InChild([&] {
            const bool read = ReadWholeFile(target).has_value();
            const bool whole = WriteWholeFile(target, B("x"));
            const bool inPlace = WriteInPlace(target, 0, B("x"));
            return read || whole || inPlace ? 1 : 0;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST_F(FileAccessTest, ANameAtTheLengthLimitIsCreatedAndReplaced) {
    const fs::path list = quiz_ / (std::string(251, 'q') + ".SCO");
    // 255 bytes is the usual limit for one name on Linux file systems. A temporary name made by
    // adding a suffix to this one would be too long.
    ASSERT_EQ(list.filename().string().size(), 255u);

    ASSERT_TRUE(WriteWholeFile(list, B("first")));
    const FileResult replaced = WriteWholeFile(list, B("second"));

    EXPECT_TRUE(replaced) << replaced.reason();
    EXPECT_EQ(ReadBytes(list), B("second"));
    EXPECT_EQ(Names(quiz_).size(), 1u);
}

TEST_F(FileAccessTest, InPlaceWritesChangeExistingBytesOnly) {
    const fs::path index = quiz_ / "QUIZ.INT";
    WriteBytes(index, B("abcdef"));

    EXPECT_TRUE(WriteInPlace(index, 2, B("XY")));
    // Two bytes at offset 5 would end at 7 in a file of 6, and an in-place write does not make the
    // file grow.
    EXPECT_FALSE(WriteInPlace(index, 5, B("XY")));
    // The largest offset plus one byte wraps to 0, so a bounds check that simply added them would
    // let this through.
    EXPECT_FALSE(WriteInPlace(index, ~std::uint64_t{0}, B("X")));
    EXPECT_FALSE(WriteInPlace(quiz_ / "MISSING.INT", 0, B("X")));

    EXPECT_EQ(ReadBytes(index), B("abXYef"));
    EXPECT_FALSE(fs::exists(quiz_ / "MISSING.INT"));
}

TEST_F(FileAccessTest, ReadingStopsAtTheBound) {
    WriteBytes(quiz_ / "F", B("12345"));
    EXPECT_EQ(ReadWholeFile(quiz_ / "F", 5), B("12345"));
    // The bound is inclusive, and a file over it is refused rather than returned cut short.
    EXPECT_FALSE(ReadWholeFile(quiz_ / "F", 4));
    EXPECT_FALSE(ReadWholeFile(quiz_ / "MISSING"));
}

// A failed write, by whatever the system runs out of, leaves the old file whole and says why.
void ExpectFailedWriteKeepsTheOldFile(const fs::path& folder) {
    const fs::path list = folder / "LIST.SCO";
    WriteBytes(list, B("old list"));
    // 200 KiB exceeds the 64 KiB that both callers allow, so the write fails after it has begun.
    const Bytes big(200 * 1024, 'n');

    const FileResult written = WriteWholeFile(list, big);

    EXPECT_FALSE(written);
    EXPECT_NE(written.error(), 0);
    EXPECT_FALSE(written.reason().empty());
    EXPECT_EQ(ReadBytes(list), B("old list"));
    EXPECT_EQ(Names(folder), std::set<std::string>{"LIST.SCO"});
}

TEST_F(FileAccessTest, AFullDiskLeavesTheOldFileWhole) {
    if (::mount("ardevo-test", quiz_.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small tmpfs can be mounted here";
    // The checks inside record failures without leaving this test, so the unmount below is still
    // reached.
    ExpectFailedWriteKeepsTheOldFile(quiz_);
    ::umount(quiz_.c_str());
}

TEST_F(FileAccessTest, AFileSizeLimitLeavesTheOldFileWhole) {
    const int status = InChild([&] {
        // By default this signal kills a process that exceeds its file size limit; ignored, the
        // write fails with an error that can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        ExpectFailedWriteKeepsTheOldFile(quiz_);
        // Failures recorded in the child are unknown to the parent and have to be turned into a
        // status.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(FileAccessTest, AStagedFileDroppedUncommittedLeavesNothing) {
    WriteBytes(quiz_ / "A", B("old"));
    {
        StagedFile staged = StagedFile::Stage(quiz_ / "A", B("new"));
        ASSERT_TRUE(staged.result());
        // The staged copy counts as a second name until the end of the scope, where dropping it
        // removes it.
        EXPECT_EQ(Names(quiz_).size(), 2u);
    }
    EXPECT_EQ(Names(quiz_), std::set<std::string>{"A"});
    EXPECT_EQ(ReadBytes(quiz_ / "A"), B("old"));
}

// Two processes add lines to one file under the lock, each reading it again each time; in a
// read-only folder the same goes through the in-place write.
class LockedInsertionTest : public FileAccessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LockedInsertionTest, TwoProcessesLoseNoEntry) {
    const bool readOnlyFolder = GetParam();
    const fs::path list = quiz_ / "LIST.SCO";
    WriteBytes(list, {});
    if (readOnlyFolder)
        MakeQuizFolderReadOnly(list);
    if (IsSkipped() || HasFatalFailure())
        return;
    constexpr int Rounds = 150;
    // Reads the list, appends a line such as "a0" and writes it all back. Without the lock both
    // processes could read the same list, and the later write would drop the other's line. The
    // distinct return values tell which step failed.
    const auto insert = [&](char who) {
        for (int i = 0; i < Rounds; ++i) {
            // Held to the end of each round, so it covers both the read and the write. In the
            // writable folder the file is replaced each time, and the lock has to hold in spite of
            // that.
            const FileLock lock = FileLock::Acquire(list);
            if (!lock)
                return 1;
            const auto old = ReadWholeFile(list);
            if (!old)
                return 2;
            Bytes bytes = *old;
            const std::string entry = who + std::to_string(i) + "\n";
            bytes.insert(bytes.end(), entry.begin(), entry.end());
            if (!WriteWholeFile(list, bytes))
                return 3;
        }
        return 0;
    };
    const pid_t a = StartChild([&] { return insert('a'); }, readOnlyFolder);
    const pid_t b = StartChild([&] { return insert('b'); }, readOnlyFolder);
    EXPECT_EQ(WaitForChild(a), 0);
    EXPECT_EQ(WaitForChild(b), 0);

    const Bytes bytes = ReadBytes(list);
    const std::string text(bytes.begin(), bytes.end());
    // Each process adds 150 lines, so a single lost update makes the count fall below 300.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * Rounds);
    EXPECT_NE(text.find("a" + std::to_string(Rounds - 1) + "\n"), std::string::npos);
    EXPECT_NE(text.find("b" + std::to_string(Rounds - 1) + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Folders, LockedInsertionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReadOnly" : "Writable"; });

TEST_F(FileAccessTest, ALockHeldElsewhereMakesTheOtherWaitThenTellsIt) {
    const fs::path list = quiz_ / "LIST.SCO";
    // Two pipes order the processes without timed pauses: the child announces the lock on one and
    // keeps it until a byte arrives on the other.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = StartChild([&] {
        const FileLock lock = FileLock::Acquire(list);
        char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        return 0;
    });
    char c = 0;
    // Blocks until the child has tried for the lock; trying earlier could find the lock still
    // free.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    // The holder does not let go yet, so this attempt can end just by running out of its 50
    // milliseconds, with a reason given.
    const FileLock refused = FileLock::Acquire(list, std::chrono::milliseconds(50));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.result().reason().empty());

    (void)!::write(release[1], "x", 1);
    // The holder may not have let go when this starts, so it relies on waiting for the lock.
    const FileLock taken = FileLock::Acquire(list);
    EXPECT_TRUE(taken) << taken.result().reason();
    WaitForChild(holder);
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

// The kinds of call that change a file, in the order they are made.
std::vector<std::string> Calls;
void RecordCall(FileChange kind) {
    Calls.emplace_back(FileChangeName(kind));
}

// What the guard file held when the guarded file's first byte was about to change.
fs::path GuardFile;
Bytes GuardAtFirstWrite;
// Copies the guard's content from within the hook, because a successful write removes the guard
// before it returns.
void RecordCallAndGuard(FileChange kind) {
    RecordCall(kind);
    // Calls 2 to 6 make the guard; the 7th is the file's own first write.
    if (Calls.size() == 7)
        GuardAtFirstWrite = ReadWholeFile(GuardFile).value_or(Bytes{});
}

TEST_F(FileAccessTest, ACopyIsFlushedBeforeItsRenameAndTheFolderAfterIt) {
    const fs::path list = quiz_ / "LIST.SCO";
    // The data is flushed before the rename so that the name cannot point to unwritten content
    // after a crash; the folder flush then makes the rename itself last.
    const std::vector<std::string> made = {"create", "write", "flush", "rename", "folder flush"};
    // Owner comes before mode because changing the owner can clear the set-user and set-group
    // bits.
    const std::vector<std::string> replaced = {"create", "owner",  "mode",        "write",
                                               "flush",  "rename", "folder flush"};
    // The order of the rows matters: the first finds no file and creates it, the second replaces
    // what the first left.
    for (const auto& [what, expected] :
         {std::pair{"made", made}, std::pair{"replaced", replaced}}) {
        SCOPED_TRACE(what);
        Calls.clear();
        BeforeFileChange = RecordCall;
        const FileResult written = WriteWholeFile(list, B(what));
        BeforeFileChange = nullptr;
        ASSERT_TRUE(written) << written.reason();
        EXPECT_EQ(Calls, expected);
    }
}

// Written in place, a file's old bytes are first kept in the guard folder, flushed there; the
// file is cut only after its new bytes are written, and the guard goes once they are flushed.
TEST_F(FileAccessTest, AGuardedWriteInPlaceKeepsTheOldBytesUntilTheNewAreFlushed) {
    const fs::path list = quiz_ / "LIST.SCO";
    const fs::path guards = folder_.path() / "learner";
    if (const std::string why = testing::WhyUnprivilegedCannotReach(folder_.path().parent_path());
        !why.empty())
        GTEST_SKIP() << why;
    WriteBytes(list, B("a longer old content"));
    fs::create_directories(guards);
    // The guard is created by the unprivileged child, so it must be able to write in this folder.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(guards.c_str(), Nobody, Nobody), 0);
    }
    MakeQuizFolderReadOnly(list);

    const int status = InChild(
        [&] {
            Calls.clear();
            GuardFile = WriteGuardPath(guards, list);
            BeforeFileChange = RecordCallAndGuard;
            const FileResult written = WriteWholeFile(list, B("short new"), guards);
            BeforeFileChange = nullptr;
            EXPECT_TRUE(written) << written.reason();
            // Parses the copy taken just before the file's first byte changed. It has to hold both
            // the old and the new content, so that an interrupted write could be undone or
            // finished.
            const auto guard = ReadWriteGuard(GuardAtFirstWrite);
            EXPECT_TRUE(guard && guard->old == B("a longer old content") &&
                        guard->now == B("short new"))
                << "the guard was not whole when the file began to change";
            EXPECT_EQ(Calls, (std::vector<std::string>{
                                 // the copy beside it, refused by the folder
                                 "create",
                                 // the guard, staged and renamed in its folder
                                 "create", "write", "flush", "rename", "folder flush",
                                 // the file, written over, cut, flushed
                                 "write", "truncate", "flush",
                                 // the guard removed for good
                                 "remove", "folder flush"}));
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        /*unprivileged=*/true);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(list), B("short new"));
    EXPECT_TRUE(fs::is_empty(guards));
}

// Failures that writing in place cannot get past are reported as they are, the file untouched;
// the fallback is for a folder that takes no copy, or a disk with no room for one.
void UseUpDescriptorsAtCreate(FileChange kind) {
    // Acting at the create step leaves the writer the descriptors it needs to find the file first.
    if (kind != FileChange::Create)
        return;
    // The lowest free descriptor becomes the limit: nothing more can be opened.
    const int free = ::dup(0);
    ::close(free);
    // If 5 is the lowest free descriptor, a limit of 5 allows 0 to 4, all in use, and the next
    // open fails with EMFILE.
    const rlimit limit{static_cast<rlim_t>(free), static_cast<rlim_t>(free)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
}
fs::path ReplacedByAFolder;
void ReplaceByAFolderAtRename(FileChange kind) {
    if (kind != FileChange::Rename)
        return;
    // Renaming a regular file onto a folder fails with EISDIR, and a folder cannot be written in
    // place either.
    fs::remove(ReplacedByAFolder);
    fs::create_directory(ReplacedByAFolder);
}

TEST_F(FileAccessTest, TheInPlaceFallbackIsTakenOnlyWhenNoCopyCanTakeTheFilesPlace) {
    struct Case {
        const char* name;
        std::function<void()> provoke;
        int error;
    };
    const fs::path list = quiz_ / "LIST.SCO";
    const Case cases[] = {
        {"no descriptor left for the copy", [] { BeforeFileChange = UseUpDescriptorsAtCreate; },
         EMFILE},
        {"the copy would outgrow the file-size limit",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             // The new content has 15 bytes, so a limit of 4 stops the copy and would stop an
             // in-place write just the same.
             const rlimit limit{4, 4};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         EFBIG},
        {"the file became a folder before the rename",
         [&] {
             ReplacedByAFolder = list;
             BeforeFileChange = ReplaceByAFolderAtRename;
         },
         EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a plain file, whatever stood at this path before.
        fs::remove_all(list);
        WriteBytes(list, B("old"));
        const int status = InChild([&] {
            c.provoke();
            const FileResult written = WriteWholeFile(list, B("the new content"));
            BeforeFileChange = nullptr;
            EXPECT_FALSE(written);
            EXPECT_EQ(written.error(), c.error) << written.reason();
            // The reason must describe the first failure; mentioning the in-place write would show
            // that the fallback was tried.
            EXPECT_EQ(written.reason().find("in place"), std::string::npos) << written.reason();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(status, 0);
        // The last case leaves a folder at this path, so there is no old content to compare.
        if (fs::is_regular_file(list)) {
            EXPECT_EQ(ReadBytes(list), B("old"));
        }
        EXPECT_EQ(Names(quiz_), std::set<std::string>{"LIST.SCO"});
    }
}

// A link put in the file's place after the place was found, by whoever owns the folder, is
// never written through by the in-place write.
fs::path SwappedFile, SwapTarget, SwapFolder;
void SwapForALinkAtCreate(FileChange kind) {
    if (kind != FileChange::Create)
        return;
    // Disarmed first, so the swap happens once and later steps run undisturbed.
    BeforeFileChange = nullptr;
    fs::remove(SwappedFile);
    fs::create_symlink(SwapTarget, SwappedFile);
    // The copy beside it is then refused: the write falls back to the file's own place.
    ::chmod(SwapFolder.c_str(), 0555);
}

TEST_F(FileAccessTest, AWriteInPlaceNeverFollowsALinkPutInTheFilesPlace) {
    const fs::path list = quiz_ / "LIST.SCO";
    WriteBytes(list, B("old"));
    if (::getuid() == 0) {
        if (const std::string why =
                testing::WhyUnprivilegedCannotReach(folder_.path().parent_path());
            !why.empty())
            GTEST_SKIP() << why;
        // Nobody must own the folder to swap the file and change the folder's mode. Owning the
        // victim too means that permissions would not stop a write through the link, so just the
        // refusal to follow it protects the victim.
        for (const fs::path& owned : {quiz_, list, victim_})
            ASSERT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
        fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::others_exec);
        fs::permissions(outside_, fs::perms::owner_all | fs::perms::others_exec);
    }
    SwappedFile = list;
    SwapTarget = victim_;
    SwapFolder = quiz_;

    const int status = InChild(
        [&] {
            BeforeFileChange = SwapForALinkAtCreate;
            const FileResult written = WriteWholeFile(list, B("new"));
            BeforeFileChange = nullptr;
            EXPECT_FALSE(written);
            // ELOOP is what Linux returns when an open that must not follow links meets one.
            EXPECT_EQ(written.error(), ELOOP) << written.reason();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        /*unprivileged=*/true);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(victim_), B("precious"));
    EXPECT_TRUE(fs::is_symlink(list));
}

// A full disk has no room for a copy. A rewrite that needs no more room than the file holds is
// made in place; a longer one is refused before any old byte changes, never leaving the file
// cut or half new.
TEST_F(FileAccessTest, AFullDiskRewritesInPlaceOnlyWhatFitsAndNeverCutsTheFile) {
    struct Case {
        const char* name;
        std::size_t newSize;
        bool written;
    };
    const Case cases[] = {
        {"as long as the old content", 16 * 1024, true},
        {"shorter", 1000, true},
        {"longer than the room left", 48 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = InChild([&] {
            // A private mount namespace keeps the small disk out of the parent's view, and it
            // disappears with the child, so nothing has to be unmounted.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("ardevo-test", quiz_.c_str(), "tmpfs", 0, "size=64k") != 0)
                return 77;
            const fs::path list = quiz_ / "LIST.SCO";
            const Bytes old(16 * 1024, 'o');
            WriteBytes(list, old);
            {
                const int filler = ::open((quiz_ / "filler").c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                const Bytes block(4096, 'f');
                // Fills the disk until a write fails. With 16 KiB in the list, no block is left
                // for a copy.
                while (::write(filler, block.data(), block.size()) > 0) {
                }
                ::close(filler);
            }
            const Bytes now(c.newSize, 'n');
            const FileResult written = WriteWholeFile(list, now);
            EXPECT_EQ(written.ok(), c.written) << written.reason();
            // Compares the whole content, so a cut file or one with a new beginning and an old end
            // fails. The 48 KiB case needs 32 KiB more than the file holds and must leave all 16
            // KiB as they were.
            EXPECT_EQ(ReadBytes(list), c.written ? now : old);
            if (!c.written) {
                EXPECT_EQ(written.error(), ENOSPC) << written.reason();
            }
            EXPECT_EQ(Names(quiz_), (std::set<std::string>{"LIST.SCO", "filler"}));
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        // Status 77 means the child could not set up its disk, which skips the test instead of
        // failing it.
        if (status == 77)
            GTEST_SKIP() << "no small tmpfs can be mounted here";
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
}  // namespace ardevo
