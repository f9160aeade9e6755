#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/session_messages.h"
#include "files/file_access.h"
#include "tests/engine/child_process.h"
#include "tests/engine/configuration_bytes.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A message the learner saw, as the fake desktop keeps it (UTF-8).
std::string Told(const char* format, const fs::path& file) {
    return FormatWithPaths(format, {file});
}

// The quiz in its own folder of the test's folder, with an `outside` folder beside it for
// what a hostile name in the quiz's folder may point to.
class SessionFilesSafetyTest : public RankingSessionTest {
protected:
    void SetUp() override {
        RankingSessionTest::SetUp();
        quizDir_ = Dir() / "quiz";
        outside_ = Dir() / "outside";
        fs::create_directories(quizDir_);
        fs::create_directories(outside_);
    }
    void TearDown() override {
        ::chmod(quizDir_.c_str(), 0755);
        RankingSessionTest::TearDown();
    }
    fs::path List() const { return quizDir_ / "QUIZ.SCO"; }

    fs::path quizDir_;
    fs::path outside_;
};

TEST_F(SessionFilesSafetyTest, PlantedTemporaryNamesAreNeverWrittenThrough) {
    const QuizFiles files = WriteQuiz(quizDir_);
    // The old fixed staging name and others a writer might use, each a link to a file
    // outside, and one link to a file that does not exist.
    const std::vector<std::string> planted = {
        "QUIZ.SCO.tmp", "QUIZ.tmp",   ".QUIZ.SCO.swp", "QUIZ.SCO~",     "QUIZ.SCO.new",
        "QUIZ.CFG.tmp", "QUIZ.CFG~",  "DATA.INT.tmp",  ".QUIZ.SCO.tmp", "QUIZ.SCO.tmp.1",
        ".ardevo-tmp",  "#QUIZ.SCO#", "QUIZ.sco.tmp",
    };
    for (const auto& name : planted) {
        WriteBytes(outside_ / name, B("precious " + name));
        fs::create_symlink(outside_ / name, quizDir_ / name);
    }
    fs::create_symlink(outside_ / "absent", quizDir_ / "QUIZ.SCO.part");

    Start(files.quiz);  // the first opening makes the list
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    EnterWithComment("x");
    ASSERT_TRUE(WriteWholeFile(Session->ConfigFileName, ConfigurationBytes(10)));
    ASSERT_TRUE(Session->WriteInitialLevel(1));

    EXPECT_TRUE(platform.MessageTexts().size() == 1 && !ToldOfAFailedWrite())
        << ::testing::PrintToString(platform.Trace());
    for (const auto& name : planted) {
        EXPECT_EQ(ReadBytes(outside_ / name), B("precious " + name)) << name;
        EXPECT_EQ(fs::read_symlink(quizDir_ / name), outside_ / name) << name;
    }
    EXPECT_FALSE(fs::exists(outside_ / "absent"));
    EXPECT_EQ(Comments(List()), (std::vector<std::string>{"x", "", ""}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(List())));
    EXPECT_EQ(ReadBytes(quizDir_ / "QUIZ.CFG"), ConfigurationBytes(10));
    std::set<std::string> expected = {"QUIZ.INW", "DATA.INT", "DATA.DIC",
                                      "QUIZ.SCO", "QUIZ.CFG", "QUIZ.SCO.part"};
    expected.insert(planted.begin(), planted.end());
    EXPECT_EQ(Names(quizDir_), expected);
}

// Killed writes leave their temporaries in the quiz's folder; opening the quiz clears the old
// ones, and leaves the temporary a running instance may be writing, and a link by that name.
TEST_F(SessionFilesSafetyTest, OpeningAQuizRemovesTheOldTemporariesOfKilledWrites) {
    const QuizFiles files = WriteQuiz(quizDir_);
    const auto aged = [](const fs::path& path, int minutes) {
        const timespec old = {::time(nullptr) - minutes * 60, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const std::pair<const char*, int> temporaries[] = {
        {".ardevo-killed0001", 120}, {".ardevo-killed0002", 61 * 24}, {".ardevo-running01", 1}};
    for (const auto& [name, minutes] : temporaries) {
        WriteBytes(quizDir_ / name, B("half a list"));
        aged(quizDir_ / name, minutes);
    }
    WriteBytes(outside_ / "precious", B("precious"));
    aged(outside_ / "precious", 120);
    fs::create_symlink(outside_ / "precious", quizDir_ / ".ardevo-linked0001");
    aged(quizDir_ / ".ardevo-linked0001", 120);

    Start(files.quiz);
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(Names(quizDir_),
              (std::set<std::string>{"QUIZ.INW", "DATA.INT", "DATA.DIC", "QUIZ.SCO",
                                     ".ardevo-running01", ".ardevo-linked0001"}));
    EXPECT_EQ(ReadBytes(outside_ / "precious"), B("precious"));
}

// A companion that is a link to a file outside the folder is read, and every write to it is
// refused and told. (A dangling index link is the missing index of the load tests.)
TEST_F(SessionFilesSafetyTest, CompanionsLinkedOutsideAreReadButNeverWritten) {
    struct Case {
        const char* name;
        const char* companion;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"IndexLevelWrite", "DATA.INT", [] { EXPECT_FALSE(Session->WriteInitialLevel(2)); }},
        {"RankingInsertion", "QUIZ.SCO", [this] { EnterWithComment("x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(quizDir_);
        fs::create_directories(quizDir_);
        const QuizFiles files = WriteQuiz(quizDir_);
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1);
        const fs::path target = outside_ / c.companion;
        fs::rename(quizDir_ / c.companion, target);
        fs::create_symlink(target, quizDir_ / c.companion);
        const Bytes outsideBefore = ReadBytes(target);

        platform = FakePlatform();
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        c.write();

        EXPECT_EQ(ReadBytes(target), outsideBefore);
        EXPECT_EQ(fs::read_symlink(quizDir_ / c.companion), target);
        const auto told = platform.MessageTexts();
        EXPECT_NE(std::find(told.begin(), told.end(), Told(kCannotWrite, quizDir_ / c.companion)),
                  told.end())
            << ::testing::PrintToString(told);
        EXPECT_EQ(WriteRankingFile(Session->RankingEntries()), ReadBytes(List()));
    }
}

TEST_F(SessionFilesSafetyTest, AReadOnlyFolderWithAWritableListKeepsTheEntry) {
    const QuizFiles files = WriteQuiz(quizDir_);
    Start(files.quiz);
    ASSERT_EQ(Session->Loaded, 1);
    const bool root = ::getuid() == 0;
    if (root) {
        // Root writes in any folder: the entry is made by a user the folder's mode binds,
        // who owns the list, the index (which a load opens for update) and their own data
        // folder.
        ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
        for (const fs::path& owned : {List(), files.index, LearnerFolder()})
            ASSERT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(quizDir_.c_str(), root ? 0755 : 0555), 0);
    if (root && !OtherUserReaches(quizDir_, Nobody, Nobody))
        GTEST_SKIP() << kOtherUserShutOut;
    const auto namesBefore = Names(quizDir_);

    const ChildEnd end = RunInChild([&] {
        if (root && !BecomeUser(Nobody, Nobody))
            return ChildCannot;
        const int probe =
            ::open((quizDir_ / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (probe >= 0 || errno != EACCES)
            return ChildCannot;
        Start(files.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EnterWithComment("ro");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        return ChildVerdict();
    });
    if (end.Cannot())
        GTEST_SKIP() << "the folder cannot be made read-only to the writer here";
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(Comments(List()), (std::vector<std::string>{"ro", "", ""}));
    EXPECT_EQ(Names(quizDir_), namesBefore);
}

// A full disk (or quota) has no room for a second copy of the list, but the list itself needs
// no new room: it is written in place, guarded in the learner's data folder. With that folder
// on the full disk too, nothing can be guarded: the old list stays and the learner is told.
TEST_F(SessionFilesSafetyTest, AFullDiskWritesTheListInPlaceOrKeepsTheOldAndTellsIt) {
    struct Case {
        const char* name;
        bool learnerFolderOnTheFullDisk;
    };
    for (const Case c : {Case{"learner's folder elsewhere", false},
                         Case{"learner's folder on the full disk", true}}) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = RunInChild([&] {
            // A mount namespace of the child's own: the small disk goes with it.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("ardevo-test", quizDir_.c_str(), "tmpfs", 0, "size=256k") != 0)
                return ChildCannot;
            if (c.learnerFolderOnTheFullDisk)
                LearnerDataFolder = quizDir_ / "learner";
            const QuizFiles files = WriteQuiz(quizDir_);
            Start(files.quiz);
            if (Session->Loaded != 1)
                return ChildFailed;
            const Bytes before = ReadBytes(List());
            {
                const UniqueFd filler(::open((quizDir_ / "filler").c_str(),
                                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                const Bytes block(4096, 'f');
                while (::write(filler.get(), block.data(), block.size()) > 0) {
                }
            }
            platform = FakePlatform();
            EnterWithComment("full");

            std::set<std::string> names = {"QUIZ.INW", "DATA.INT", "DATA.DIC", "QUIZ.SCO",
                                           "filler"};
            if (c.learnerFolderOnTheFullDisk) {
                names.insert("learner");
                EXPECT_EQ(ReadBytes(List()), before);
                EXPECT_EQ(platform.MessageTexts().back(), Told(kCannotWrite, List()));
                EXPECT_EQ(platform.messages.back().caption, "Erreur");
                EXPECT_EQ(WriteRankingFile(Session->RankingEntries()), before);
            } else {
                EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
                EXPECT_EQ(Comments(List()), (std::vector<std::string>{"full", "", ""}));
                EXPECT_TRUE(fs::is_empty(LearnerDataFolder / "unfinished-writes"));
            }
            EXPECT_EQ(Names(quizDir_), names);
            return ChildVerdict();
        });
        if (end.Cannot())
            GTEST_SKIP() << "no small tmpfs can be mounted here";
        EXPECT_TRUE(end.Passed()) << Describe(end);
    }
}

// Each companion, and the old staging name, as a FIFO: the load neither waits on it nor
// takes it for a file.
TEST_F(SessionFilesSafetyTest, AFifoForACompanionNeverHangsTheProgram) {
    struct Case {
        const char* fifo;
        std::int16_t loaded;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"DATA.INT", 0, kCannotOpen},
        {"DATA.DIC", 0, kCannotOpen},
        {"QUIZ.SCO", 0, kCannotOpenOrCreate},
        // No companion configuration: the quiz's own block serves.
        {"QUIZ.CFG", 1, nullptr},
        {"QUIZ.SCO.tmp", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        const fs::path dir = quizDir_ / c.fifo;
        fs::create_directories(dir);
        const QuizFiles files = WriteQuiz(dir);
        const fs::path fifo = dir / c.fifo;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

        const ChildEnd end = RunInChild(
            [&] {
                Start(files.quiz);
                EXPECT_EQ(Session->Loaded, c.loaded);
                if (c.message) {
                    EXPECT_EQ(platform.MessageTexts(),
                              std::vector<std::string>{Told(c.message, fifo)});
                } else {
                    EXPECT_TRUE(platform.MessageTexts().empty())
                        << ::testing::PrintToString(platform.Trace());
                    EnterWithComment("fifo");
                    EXPECT_EQ(Comments(dir / "QUIZ.SCO")[0], "fifo");
                    // Nor does a configuration save wait on the FIFO or replace it.
                    EXPECT_EQ(WriteWholeFile(Session->ConfigFileName, ConfigurationBytes(10)).ok(),
                              fs::path(c.fifo) != "QUIZ.CFG");
                }
                return ChildVerdict();
            },
            5);
        EXPECT_TRUE(end.Passed()) << Describe(end);
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A folder several learners share: the list keeps its group and mode through a replacement,
// so the next of them can still enter a result.
TEST_F(SessionFilesSafetyTest, ASharedListKeepsItsModeAndGroup) {
    const QuizFiles files = WriteQuiz(quizDir_);
    Start(files.quiz);
    ASSERT_EQ(Session->Loaded, 1);
    const bool root = ::getuid() == 0;
    const gid_t shared = root ? Nobody : ::getgid();
    const uid_t otherLearner = 4242;
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    ASSERT_EQ(::chown(quizDir_.c_str(), static_cast<uid_t>(-1), shared), 0);
    ASSERT_EQ(::chmod(quizDir_.c_str(), 02770), 0);
    for (const fs::path& file : {files.quiz, files.index, files.dictionary, List()}) {
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), shared), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    }
    const auto expectShared = [&](uid_t owner) {
        struct stat status {};
        ASSERT_EQ(::stat(List().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0660u);
        EXPECT_EQ(status.st_gid, shared);
        EXPECT_EQ(status.st_uid, owner);
    };

    platform = FakePlatform();
    Start(files.quiz);
    EnterWithComment("first");
    EXPECT_FALSE(ToldOfAFailedWrite());
    expectShared(::getuid());
    if (!root)
        return;

    // Another learner of the group: not locked out, and the list stays the group's.
    if (!OtherUserReaches(quizDir_, otherLearner, shared))
        GTEST_SKIP() << kOtherUserShutOut;
    const ChildEnd end = RunInChild([&] {
        if (!BecomeUser(otherLearner, shared))
            return ChildCannot;
        platform = FakePlatform();
        Start(files.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EnterWithComment("second");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        return ChildVerdict();
    });
    ASSERT_FALSE(end.Cannot()) << "cannot act as another user";
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(Comments(List()), (std::vector<std::string>{"first", "second", ""}));
    expectShared(otherLearner);
}

TEST_F(SessionFilesSafetyTest, AFolderNameThatIsNotUtf8OpensAndTakesTheEntry) {
    const fs::path dir = Dir() / std::string(
                                     "Qu\xE9"
                                     "bec");  // Latin-1
    fs::create_directories(dir);
    const QuizFiles files = WriteQuiz(dir);
    StartWithCommandLine(files.quiz);
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(Session->QuizDir.string().rfind(dir.string(), 0), 0u);
    EnterWithComment("x");
    EXPECT_FALSE(ToldOfAFailedWrite());
    EXPECT_EQ(Comments(dir / "QUIZ.SCO"), (std::vector<std::string>{"x", "", ""}));
}

}  // namespace
}  // namespace ardevo::testing
