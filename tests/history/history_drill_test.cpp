#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>

#include "engine/program_state.h"
#include "files/code_page.h"
#include "history/history_recorder.h"
#include "tests/engine/child_process.h"
#include "tests/engine/session_fixture.h"
#include "tests/history/counting_vfs.h"
#include "tests/history/history_rows.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToldPrefix = "Impossible d'enregistrer l'historique";

// The drill with the history connected as the program connects it: a failure told in a
// message box of the fake desktop.
class HistoryDrillTest : public SessionTest {
protected:
    void TearDown() override {
        Recorder = nullptr;
        recorder_.reset();
        BeforeDatabaseChange = nullptr;
        SessionTest::TearDown();
    }

    // The program's start: the history opened, then the quiz and its first question.
    void StartWithHistory(const fs::path& database, const char* vfs = nullptr,
                          FileSystemTypeProbe probe = {}) {
        HistoryOptions options;
        if (vfs)
            options.vfs = vfs;
        if (probe)
            options.fileSystemType = std::move(probe);
        recorder_ =
            std::make_unique<HistoryRecorder>(database, options, [this](const std::string& text) {
                platform.MessageBox(text, "Historique", MessageIcon::Exclamation);
            });
        Recorder = recorder_.get();
        recorder_->Open();
        Start(quiz_.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    }

    // A quiz whose cycle of three questions can never be passed: every third answer ends a
    // cycle, and no ranking file is written.
    void WriteQuizIn(const fs::path& dir, std::int16_t perCycle = 3) {
        fs::create_directories(dir);
        TestQuiz quiz = BasicQuiz(1, 3);
        quiz.quiz.info->questionsPerCycle = perCycle;
        quiz.quiz.info->minRightAnswers = 99;
        quiz_ = WriteTestQuiz(dir, "QUIZ", quiz);
    }

    int Told() const {
        int told = 0;
        for (const auto& text : platform.MessageTexts())
            told += text.starts_with(kToldPrefix) ? 1 : 0;
        return told;
    }

    static std::vector<std::string> Typed(const fs::path& database) {
        sqlite3* db = nullptr;
        std::vector<std::string> typed;
        // A kill before the tables were made leaves none.
        // Read-write: a killed writer's WAL is recovered by the next connection.
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            !Rows(db, "SELECT 1 FROM sqlite_schema WHERE name = 'answers'").empty())
            typed = Rows(db, "SELECT typed FROM answers ORDER BY id");
        sqlite3_close(db);
        return typed;
    }

    QuizFiles quiz_;
    std::unique_ptr<HistoryRecorder> recorder_;
};

int ChangesLeft = 0;

// The drill killed (SIGKILL) at each change SQLite makes to the database's files, in turn, from
// its creation on, with WAL and with the rollback journal of a network folder: every answer the
// drill had finished is there, at most the one being written is lost, the file is whole, and
// the next start records again without a word to the learner.
class HistoryKillTest : public HistoryDrillTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HistoryKillTest, AKillAtEveryDatabaseWriteLosesAtMostTheAnswerBeingWritten) {
    constexpr int kAnswers = 7;
    const FileSystemTypeProbe probe = [network = GetParam()](const fs::path&) {
        return std::optional<std::int64_t>(network ? kNfsType : kExt4Type);
    };
    const auto drill = [&](const fs::path& dir, const std::function<void()>& afterEach) {
        WriteQuizIn(dir);
        StartWithHistory(dir / "history.sqlite", CountingVfs(), probe);
        for (int i = 0; i < kAnswers; ++i) {
            Answer("t" + std::to_string(i));
            afterEach();
        }
    };

    int changes = 0;
    BeforeDatabaseChange = [&] { ++changes; };
    drill(Dir() / "counted", [] {});
    BeforeDatabaseChange = nullptr;
    ASSERT_EQ(Typed(Dir() / "counted" / "history.sqlite").size(),
              static_cast<std::size_t>(kAnswers));
    ASSERT_GT(changes, kAnswers);
    RecordProperty("Changes", changes);

    for (int k = 1; k <= changes; ++k) {
        SCOPED_TRACE("killed at change " + std::to_string(k));
        const fs::path dir = Dir() / std::to_string(k);
        Pipe finished;
        const ChildEnd end = RunInChild([&] {
            finished.CloseRead();
            ChangesLeft = k;
            BeforeDatabaseChange = [] {
                if (--ChangesLeft == 0)
                    ::raise(SIGKILL);
            };
            drill(dir, [&] { finished.Send(); });
            return ChildPassed;
        });
        finished.CloseWrite();
        ASSERT_EQ(end.signal, SIGKILL) << Describe(end);
        std::size_t done = 0;
        while (finished.Receive(0))
            ++done;

        const fs::path database = dir / "history.sqlite";
        const std::vector<std::string> typed = Typed(database);
        EXPECT_GE(typed.size(), done);
        EXPECT_LE(typed.size(), done + 1);
        for (std::size_t i = 0; i < typed.size(); ++i)
            EXPECT_EQ(typed[i], "t" + std::to_string(i));

        // The next start: the database opens (made anew if the kill came before it was), keeps
        // what it had and takes the new answers.
        platform = FakePlatform();
        StartWithHistory(database, nullptr, probe);
        EXPECT_EQ(recorder_->Database()->JournalMode(), GetParam() ? "delete" : "wal");
        AnswerRight();
        EXPECT_EQ(Told(), 0) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Typed(database).size(), typed.size() + 1);
        EXPECT_EQ(Rows(recorder_->Database()->Handle(), "PRAGMA integrity_check"),
                  std::vector<std::string>{"ok"});
    }
}

INSTANTIATE_TEST_SUITE_P(Journals, HistoryKillTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rollback" : "Wal"; });

// A data folder that takes no file, or that fills up: the drill goes on to the end, the
// learner told once.
TEST_F(HistoryDrillTest, AReadOnlyOrFullDataFolderLetsTheDrillGoOnAndTellsOnce) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path& data)> spoil;  // false: cannot be done here
        bool someKept;
    };
    const Case cases[] = {
        {"read-only",
         [](const fs::path& data) {
             return ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("ardevo-test", data.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
         },
         false},
        // The history made, then no file may grow past 48 KiB: the WAL soon cannot.
        {"full",
         [](const fs::path&) {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{48 * 1024, 48 * 1024};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         true},
    };
    constexpr int kAnswers = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = Dir() / c.name / "data";
        fs::create_directories(data);
        WriteQuizIn(Dir() / c.name / "quiz", 100);
        const ChildEnd end = RunInChild([&] {
            if (!c.spoil(data))
                return ChildCannot;
            StartWithHistory(data / "history.sqlite");
            for (int i = 0; i < kAnswers; ++i)
                i % 2 ? AnswerRight() : AnswerWrong();
            EXPECT_EQ(QuestionsAsked, kAnswers);
            EXPECT_EQ(RightAnswers, kAnswers / 2);
            EXPECT_EQ(Told(), 1) << ::testing::PrintToString(platform.Trace());
            for (const auto& message : platform.messages) {
                if (message.text.starts_with(kToldPrefix)) {
                    EXPECT_EQ(message.caption, "Historique");
                }
            }
            return ChildVerdict();
        });
        if (end.Cannot()) {
            std::cout << c.name << ": cannot be set up here\n";
            continue;
        }
        EXPECT_TRUE(end.Passed()) << Describe(end);
        const auto kept = Typed(data / "history.sqlite").size();
        if (c.someKept) {
            EXPECT_GT(kept, 0u);
            EXPECT_LT(kept, static_cast<std::size_t>(kAnswers));
        }
    }
}

// Two programs drilling at once on one history: each waits for the other's short
// transactions, and every answer of both is kept.
TEST_F(HistoryDrillTest, TwoInstancesAtOnceKeepEveryRow) {
    constexpr int kAnswers = 150;
    // No cycle ends within the drill, so no ranking comment is asked.
    WriteQuizIn(Dir() / "quiz", 30000);
    const fs::path database = Dir() / "history.sqlite";
    Pipe ready, go;
    std::vector<pid_t> children;
    for (const char* learner : {"Un", "Deux"}) {
        children.push_back(StartChild(
            [&, learner] {
                ready.CloseRead();
                go.CloseWrite();
                HistoryRecorder history(database, {},
                                        [](const std::string& text) { ADD_FAILURE() << text; });
                Recorder = &history;
                if (!history.Open())
                    return ChildFailed;
                Start(quiz_.quiz, learner);
                ready.Send();
                go.Receive();
                // Wrong, so that no level is passed either.
                for (int i = 0; i < kAnswers; ++i)
                    AnswerWrong();
                return ChildVerdict();
            },
            60));
    }
    ready.CloseWrite();
    for (std::size_t i = 0; i < children.size(); ++i)
        ASSERT_TRUE(ready.Receive());
    go.CloseWrite();
    for (const pid_t child : children) {
        const ChildEnd end = WaitForChild(child);
        EXPECT_TRUE(end.Passed()) << Describe(end);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Rows(db, "SELECT learner, count(*) FROM answers GROUP BY learner ORDER BY learner"),
              (std::vector<std::string>{"Deux|150", "Un|150"}));
    sqlite3_close(db);
}

}  // namespace
}  // namespace ardevo::testing
