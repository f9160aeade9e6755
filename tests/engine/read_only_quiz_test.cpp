#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/learner_place.h"
#include "engine/session_messages.h"
#include "files/file_access.h"
#include "tests/engine/child_process.h"
#include "tests/engine/configuration_bytes.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes: what "unchanged, byte for byte, no new file" compares.
std::map<std::string, Bytes> Contents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = ReadBytes(entry.path());
    return contents;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// A quiz of two levels in a folder that its learner cannot write: the folder and the quiz's
// files read only, and a learner's data folder that is the learner's own. The learner is the
// test's user, or Nobody in a root run, in a child process.
class ReadOnlyQuizTest : public RankingSessionTest {
protected:
    void SetUp() override {
        RankingSessionTest::SetUp();
        quizDir_ = Dir() / "share";
        fs::create_directories(quizDir_);
        files_ = WriteQuiz(quizDir_, 2);
        if (::getuid() == 0) {
            ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
            ASSERT_EQ(::chown(LearnerFolder().c_str(), Nobody, Nobody), 0);
        }
    }
    void TearDown() override {
        ::chmod(quizDir_.c_str(), 0755);
        RankingSessionTest::TearDown();
    }
    // The folder as a school share holds it: nothing in it may be written by the learner.
    void MakeReadOnly(mode_t folderMode = 0555) {
        for (const auto& entry : fs::directory_iterator(quizDir_))
            ASSERT_EQ(::chmod(entry.path().c_str(), 0444), 0);
        ASSERT_EQ(::chmod(quizDir_.c_str(), folderMode), 0);
        if (::getuid() == 0) {
            ASSERT_EQ(::chown(quizDir_.c_str(), Nobody, Nobody), 0);
        }
    }
    // `body` run by the learner, in a child: the test's user, or Nobody in a root run.
    ChildEnd AsTheLearner(const std::function<void()>& body) {
        return RunInChild([&] {
            if (!BecomeUnprivilegedWriter())
                return ChildCannot;
            body();
            return ChildVerdict();
        });
    }
    fs::path Place() const { return LearnerPlaceOf(LearnerFolder(), quizDir_ / "QUIZ"); }
    std::string KeptMessage() const {
        return FormatWithPaths(kKeptInLearnerPlace, {quizDir_ / "QUIZ.INW", Place()});
    }

    fs::path quizDir_;
    QuizFiles files_;
};

TEST_F(ReadOnlyQuizTest, OpensDrillsIntoTheListAndOpensAgainWithTheLearnersLevelAndList) {
    MakeReadOnly();
    if (const auto why = WhyUnprivilegedCannotReach(quizDir_); !why.empty())
        GTEST_SKIP() << why;
    const auto before = Contents(quizDir_);

    const ChildEnd end = AsTheLearner([&] {
        Start(files_.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{KeptMessage()});
        // The change-level dialog's write, then the restart at that level.
        EXPECT_TRUE(Session->WriteInitialLevel(2));
        Session->InitialLevel = 2;
        RestartSeries();
        EnterWithComment("ro");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Comments(Place() / "QUIZ.SCO"), (std::vector<std::string>{"ro", "", ""}));

        // The learner's own configuration, saved in her folder, is the one the quiz opens with.
        WriteBytes(Place() / "QUIZ.CFG", ConfigurationBytes(17));
        platform = FakePlatform();
        Start(files_.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Session->InitialLevel, 2);
        EXPECT_EQ(Session->Level, 2);
        EXPECT_EQ(HorizontalDimension, 17);
        std::vector<std::string> comments;
        for (const auto& entry : Session->RankingEntries())
            comments.push_back(RankingFieldText(entry.comment));
        EXPECT_EQ(comments, (std::vector<std::string>{"ro", "", ""}));
        // Told once per quiz, not at every open.
        EXPECT_EQ(Count(platform.MessageTexts(), KeptMessage()), 0);
    });
    if (end.Cannot())
        GTEST_SKIP() << "cannot act as a user whom the folder's mode binds";
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(Contents(quizDir_), before);
    EXPECT_TRUE(fs::is_regular_file(Place() / "QUIZ.NIV"));
}

// A share that holds the teacher's list beside the quiz: the learner's list starts as it.
TEST_F(ReadOnlyQuizTest, AListHandedOutWithTheQuizIsWhereTheLearnersListStarts) {
    Start(files_.quiz);
    EnterWithComment("prof");
    ASSERT_EQ(Comments(quizDir_ / "QUIZ.SCO"), (std::vector<std::string>{"prof", "", ""}));
    MakeReadOnly();
    if (const auto why = WhyUnprivilegedCannotReach(quizDir_); !why.empty())
        GTEST_SKIP() << why;
    const auto before = Contents(quizDir_);

    const ChildEnd end = AsTheLearner([&] {
        platform = FakePlatform();
        Start(files_.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Session->LearnerPlaceFolder(), Place());
        EnterWithComment("ro");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
    });
    if (end.Cannot())
        GTEST_SKIP() << "cannot act as a user whom the folder's mode binds";
    EXPECT_TRUE(end.Passed()) << Describe(end);
    EXPECT_EQ(Comments(Place() / "QUIZ.SCO"), (std::vector<std::string>{"prof", "ro", ""}));
    EXPECT_EQ(Contents(quizDir_), before);
}

// A read-only file system (a USB stick mounted so, a CD) binds every user, root too.
TEST_F(ReadOnlyQuizTest, AQuizOnAReadOnlyFileSystemOpensWithTheLearnersList) {
    const fs::path stick = Dir() / "stick";
    fs::create_directories(stick);
    const ChildEnd end = RunInChild([&] {
        // A mount namespace of the child's own: the mounted stick goes with it.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("ardevo-test", stick.c_str(), "tmpfs", 0, "size=256k") != 0)
            return ChildCannot;
        const QuizFiles files = WriteQuiz(stick, 2);
        if (::mount(nullptr, stick.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return ChildCannot;
        const auto before = Contents(stick);
        Start(files.quiz);
        EXPECT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        const fs::path place = LearnerPlaceOf(LearnerFolder(), stick / "QUIZ");
        EXPECT_EQ(Session->LearnerPlaceFolder(), place);
        EXPECT_TRUE(Session->WriteInitialLevel(2));
        EnterWithComment("cle");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Comments(place / "QUIZ.SCO"), (std::vector<std::string>{"cle", "", ""}));
        EXPECT_EQ(ReadBytes(place / "QUIZ.NIV"), (Bytes{2, 0}));
        EXPECT_EQ(Contents(stick), before);
        return ChildVerdict();
    });
    if (end.Cannot())
        GTEST_SKIP() << "no mount namespace here to mount a read-only file system in";
    EXPECT_TRUE(end.Passed()) << Describe(end);
}

// Only a folder that takes no new file makes a read-only place; elsewhere the messages and
// files stay what they were.
TEST_F(ReadOnlyQuizTest, AWritableFolderOrNoLearnersFolderKeepsTheIndexFilesMessage) {
    struct Case {
        const char* name;
        mode_t folderMode;
        bool learnerFolder;
    };
    const Case cases[] = {
        {"writable folder, read-only files", 0755, true},
        {"read-only folder, no learner's data folder", 0555, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeReadOnly(c.folderMode);
        if (const auto why = WhyUnprivilegedCannotReach(quizDir_); !why.empty())
            GTEST_SKIP() << why;
        const ChildEnd end = AsTheLearner([&] {
            if (!c.learnerFolder)
                LearnerDataFolder.clear();
            Start(files_.quiz);
            EXPECT_EQ(Session->Loaded, 0);
            EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{FormatWithPaths(
                                                   kCannotOpen, {quizDir_ / "DATA.INT"})});
        });
        if (end.Cannot())
            GTEST_SKIP() << "cannot act as a user whom the folder's mode binds";
        EXPECT_TRUE(end.Passed()) << Describe(end);
        EXPECT_FALSE(fs::exists(LearnerFolder() / "read-only-quizzes"));
    }
}

TEST(LearnerPlace, IsNamedAfterTheQuizAndItsPlace) {
    const fs::path a = LearnerPlaceOf("/home/lea/.local/share/ardevo", "/media/usb/QUIZ");
    EXPECT_EQ(a, LearnerPlaceOf("/home/lea/.local/share/ardevo", "/media/usb/QUIZ"));
    EXPECT_NE(a, LearnerPlaceOf("/home/lea/.local/share/ardevo", "/media/other/QUIZ"));
    EXPECT_EQ(a.parent_path(), "/home/lea/.local/share/ardevo/read-only-quizzes");
    EXPECT_TRUE(a.filename().string().starts_with("QUIZ-")) << a;
    EXPECT_EQ(a.filename().string().size(), 5u + 16u) << a;
    EXPECT_TRUE(LearnerPlaceOf("", "/media/usb/QUIZ").empty());
    // A base name too long for one folder name is cut, the hash kept.
    const fs::path longName = LearnerPlaceOf("/d", "/m/" + std::string(300, 'x'));
    EXPECT_LE(longName.filename().string().size(), 255u);
}

TEST(LearnerPlace, ALevelFileIsTakenOnlyWhenItHoldsALevelOfTheQuiz) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "QUIZ.NIV";
    struct Case {
        Bytes bytes;
        std::optional<std::int16_t> level;
    };
    const Case cases[] = {
        {{}, std::nullopt},        {{3}, std::nullopt},       {{3, 0, 0}, std::nullopt},
        {{0, 0}, std::nullopt},    {{6, 0}, std::nullopt},    {{0xFF, 0xFF}, std::nullopt},
        {{1, 0}, std::int16_t{1}}, {{5, 0}, std::int16_t{5}},
    };
    for (const Case& c : cases) {
        WriteBytes(file, c.bytes);
        EXPECT_EQ(ReadLearnerLevel(file, 5), c.level) << ::testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(ReadLearnerLevel(folder.path() / "missing", 5), std::nullopt);
    ASSERT_TRUE(WriteLearnerLevel(file, 4));
    EXPECT_EQ(ReadLearnerLevel(file, 5), std::int16_t{4});
}

}  // namespace
}  // namespace ardevo::testing
