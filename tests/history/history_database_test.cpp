/*
 * Tests the answer history against real SQLite files in a temporary folder. Most tests open the
 * file through the fixture, add answers or cycles, and read the tables back with plain SQL on the
 * database's own handle, so that what is stored is checked apart from the code that stored it.
 * Tests that need an older, newer or moved database first make one with the current code, then
 * change it and open the same file again. The last one goes through HistoryRecorder and looks at
 * what the user is told.
 */
#include "history/history_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "history/history_recorder.h"
#include "history/history_schema.h"
#include "tests/history/history_rows.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder. Calling
// Open again within a test reaches the same file.
class HistoryDatabaseTest : public ::testing::Test {
protected:
    fs::path File() const { return folder_ / "history.sqlite"; }
    // A failure is recorded with its reason, but null is still returned, so callers assert on the
    // result before using it. ASSERT_TRUE cannot be used here, as it needs a function returning
    // void.
    std::unique_ptr<HistoryDatabase> Open(HistoryOptions options = {}) {
        std::string reason;
        auto db = HistoryDatabase::Open(File(), options, reason);
        EXPECT_TRUE(db) << reason;
        return db;
    }
    TemporaryFolder folder_;
};

TEST_F(HistoryDatabaseTest, AnAnswerAndACycleAreKeptAsUtf8) {
    auto db = Open();
    ASSERT_TRUE(db);
    AnsweredQuestion answer = SomeAnswer("Léa", 4);
    answer.question = "Traduis “café”";
    answer.expected = "€uro";
    // The two trailing spaces are deliberate: the row below expects them back untrimmed.
    answer.typed = "euro  ";
    answer.verdict = AnswerVerdict::Tolerated;
    // 1767225600 seconds after the epoch is midnight UTC on 1 January 2026; the last 123 are the
    // milliseconds expected in the stored text.
    answer.when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767225600123));
    std::string reason;
    ASSERT_TRUE(db->AddAnswer(answer, "00112233aabbccdd", reason)) << reason;
    CycleResult cycle;
    cycle.when = answer.when;
    cycle.learner = answer.learner;
    cycle.quiz = answer.quiz;
    cycle.level = 2;
    cycle.asked = 5;
    cycle.right = 3;
    cycle.wrong = 2;
    cycle.end = CycleEnd::LevelPassed;
    cycle.scoreValid = true;
    ASSERT_TRUE(db->AddCycle(cycle, "00112233aabbccdd", reason)) << reason;

    // The row is joined with "|". Values not set above, such as answer column 1 and 250 ms, come
    // from SomeAnswer. The verdict is stored as a word, not as a number.
    EXPECT_EQ(
        Rows(db->Handle(),
             "SELECT answered_at, learner, quiz_path, quiz_hash, item, answer_column, "
             "question, expected, typed, verdict, level, answer_ms FROM answers"),
        (std::vector<std::string>{"2026-01-01T00:00:00.123Z|Léa|" + answer.quiz.quizFile.string() +
                                  "|00112233aabbccdd|4|1|Traduis “café”|€uro|euro  |"
                                  "tolerated|1|250"}));
    EXPECT_EQ(Rows(db->Handle(),
                   "SELECT ended_at, learner, level, asked, right_answers, wrong_answers, "
                   "outcome, score_valid FROM cycles"),
              (std::vector<std::string>{"2026-01-01T00:00:00.123Z|Léa|2|5|3|2|level passed|1"}));
}

// Version 0 (a new file, or one an older build left empty) is brought to the current one once;
// a database of a newer program is refused and left as it is.
TEST_F(HistoryDatabaseTest, TheSchemaIsMigratedFromZeroAndANewerOneIsLeftAlone) {
    {
        // The braces matter: db is destroyed at their end, which closes the file before it is
        // opened again.
        auto db = Open();
        ASSERT_TRUE(db);
        EXPECT_EQ(HistorySchemaVersion(db->Handle()), kHistorySchemaVersion);
        EXPECT_EQ(Rows(db->Handle(),
                       "SELECT name FROM sqlite_schema WHERE type = 'table' "
                       "ORDER BY name"),
                  (std::vector<std::string>{"answers", "cycles"}));
        std::string reason;
        ASSERT_TRUE(db->AddAnswer(SomeAnswer("A", 1), "h", reason));
    }
    {
        // A second opening at the current version must leave the row in place.
        auto db = Open();
        ASSERT_TRUE(db);
        EXPECT_EQ(Rows(db->Handle(), "SELECT count(*) FROM answers"),
                  std::vector<std::string>{"1"});
        // The schema version is kept in SQLite's user_version, so adding one to it is enough to
        // pass for a newer program's file.
        const std::string newer =
            "PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1);
        ASSERT_EQ(sqlite3_exec(db->Handle(), newer.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Read once the database is closed, when SQLite has moved any WAL content into the main file.
    // The bytes are compared only after both refusals, the read-only one included.
    const Bytes before = ReadBytes(File());
    std::string reason;
    EXPECT_FALSE(HistoryDatabase::Open(File(), {}, reason));
    EXPECT_EQ(reason, "made by a newer version of the program");
    HistoryOptions reading;
    reading.readOnly = true;
    EXPECT_FALSE(HistoryDatabase::Open(File(), reading, reason));
    EXPECT_EQ(ReadBytes(File()), before);
}

// A database of version 1 (the tables without the progress report's indexes) gets them, its
// rows kept.
TEST_F(HistoryDatabaseTest, AVersionOneDatabaseIsMigrated) {
    {
        auto db = Open();
        ASSERT_TRUE(db);
        std::string reason;
        ASSERT_TRUE(db->AddAnswer(SomeAnswer("A", 1), "h", reason)) << reason;
        // Makes a version 1 file out of a current one by dropping the two indexes the migration
        // adds and setting the version back. answers_by_learner stays, as version 1 already has
        // it.
        ASSERT_EQ(sqlite3_exec(db->Handle(),
                               "DROP INDEX answers_by_day; DROP INDEX answers_missed; "
                               "PRAGMA user_version = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto db = Open();
    ASSERT_TRUE(db);
    // Written as 2 and not as kHistorySchemaVersion, so raising that constant means changing this
    // line and perhaps the list of indexes below.
    EXPECT_EQ(HistorySchemaVersion(db->Handle()), 2);
    EXPECT_EQ(Rows(db->Handle(),
                   "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'answers%' "
                   "ORDER BY name"),
              (std::vector<std::string>{"answers_by_day", "answers_by_learner", "answers_missed"}));
    EXPECT_EQ(Rows(db->Handle(), "SELECT learner, item FROM answers"),
              std::vector<std::string>{"A|1"});
}

// WAL where the folder is local; the rollback journal where a network file system holds it
// (the probe stands in for statfs), and WAL where the type cannot be told.
TEST_F(HistoryDatabaseTest, TheJournalFollowsTheFolderFileSystem) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> type;
        const char* mode;
    };
    const Case cases[] = {
        {"ext4", kExt4Type, "wal"},
        {"nfs", kNfsType, "delete"},
        {"cifs", kCifsType, "delete"},
        {"unknown", std::nullopt, "wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path seen;
        HistoryOptions options;
        // The lambda holds references to seen and c. Both outlive db, which is declared later in
        // the same pass and so destroyed first.
        options.fileSystemType = [&](const fs::path& folder) {
            seen = folder;
            return c.type;
        };
        // The same file in turn: a database moved to a network folder leaves WAL.
        auto db = Open(options);
        ASSERT_TRUE(db);
        // The modes run wal, delete, delete, wal on one file, so the last case also checks the way
        // back from the rollback journal.
        EXPECT_EQ(db->JournalMode(), c.mode);
        // The probe must be asked about the folder, not the database file.
        EXPECT_EQ(seen, File().parent_path());
        std::string reason;
        EXPECT_TRUE(db->AddAnswer(SomeAnswer("A", 1), "h", reason)) << reason;
    }
    // The real probe on the test's own folder: a local file system here.
    const auto type = StatfsType(File().parent_path());
    ASSERT_TRUE(type);
    EXPECT_FALSE(IsNetworkFileSystem(*type)) << std::hex << *type;
    // A folder that does not exist gives no type, which is the "unknown" case above.
    EXPECT_FALSE(StatfsType(File().parent_path() / "missing"));
}

TEST_F(HistoryDatabaseTest, DeletingALearnerRemovesOnlyTheirRows) {
    auto db = Open();
    ASSERT_TRUE(db);
    std::string reason;
    // "Léa " with a trailing space is another learner and must survive the deletion. Léa appears
    // twice, with one answer and one cycle each time, which makes the 4 deleted rows expected
    // below.
    for (const char* learner : {"Léa", "Tom", "Léa", "Léa "}) {
        ASSERT_TRUE(db->AddAnswer(SomeAnswer(learner, 1), "h", reason));
        CycleResult cycle;
        cycle.learner = learner;
        ASSERT_TRUE(db->AddCycle(cycle, "h", reason));
    }
    EXPECT_EQ(db->DeleteLearner("Léa", reason), 4);
    for (const char* sql :
         {"SELECT learner FROM answers ORDER BY id", "SELECT learner FROM cycles ORDER BY id"})
        EXPECT_EQ(Rows(db->Handle(), sql), (std::vector<std::string>{"Tom", "Léa "})) << sql;
    // An unknown learner is not an error: the count is simply 0.
    EXPECT_EQ(db->DeleteLearner("Nobody", reason), 0);
}

TEST_F(HistoryDatabaseTest, DaysSumEachLearnerQuizAndDay) {
    auto db = Open();
    ASSERT_TRUE(db);
    std::string reason;
    const auto add = [&](const char* learner, const char* hash, int day, AnswerVerdict verdict,
                         int level) {
        AnsweredQuestion answer = SomeAnswer(learner, 0);
        // 23:00 UTC on the given day: day 0 is 1970-01-01 and day 1, at 47 hours, is 1970-01-02.
        // So late an hour would fall on the next date if days were cut in a time zone east of UTC.
        answer.when = std::chrono::system_clock::time_point(std::chrono::hours(24 * day + 23));
        answer.verdict = verdict;
        answer.level = level;
        ASSERT_TRUE(db->AddAnswer(answer, hash, reason)) << reason;
    };
    add("Tom", "h1", 0, AnswerVerdict::Right, 1);
    add("Tom", "h1", 0, AnswerVerdict::Wrong, 3);
    add("Tom", "h1", 0, AnswerVerdict::Tolerated, 2);
    add("Tom", "h1", 1, AnswerVerdict::Right, 1);
    add("Tom", "h2", 1, AnswerVerdict::Wrong, 1);
    add("Ann", "h1", 1, AnswerVerdict::Right, 4);
    const auto days = db->Days(reason);
    ASSERT_TRUE(days) << reason;
    const std::string path = SomeAnswer("", 0).quiz.quizFile.string();
    // Tom's three answers to h1 on day 0 give 3 answered, then 1 right, 1 wrong and 1 tolerated.
    // The last number is the highest level: 3 out of 1, 3 and 2, not the latest. Ann comes first
    // although she was added last, so the order is by learner, then quiz, then day.
    EXPECT_EQ(*days, (std::vector<HistoryDay>{
                         {"Ann", path, "h1", "1970-01-02", 1, 1, 0, 0, 4},
                         {"Tom", path, "h1", "1970-01-01", 3, 1, 1, 1, 3},
                         {"Tom", path, "h1", "1970-01-02", 1, 1, 0, 0, 1},
                         {"Tom", path, "h2", "1970-01-02", 1, 0, 1, 0, 1},
                     }));
}

// What cannot be opened is told once, whatever follows; the drill's calls return as usual.
TEST_F(HistoryDatabaseTest, AFailureIsToldOnce) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"damaged", [](const fs::path& file) { WriteBytes(file, Bytes(8192, 0x5A)); }},
        {"folder missing", [](const fs::path&) {}},
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder_ / c.name / "history.sqlite";
        // Leaving out the parent folder is what spoils this case; its spoil function has nothing
        // to do.
        if (std::string(c.name) != "folder missing")
            fs::create_directories(file.parent_path());
        c.spoil(file);
        std::vector<std::string> told;
        HistoryRecorder recorder(file, {}, [&](const std::string& text) { told.push_back(text); });
        EXPECT_FALSE(recorder.Open());
        // Three more rounds after the failed opening must neither throw nor add a message.
        for (int i = 0; i < 3; ++i) {
            recorder.RecordAnswer(SomeAnswer("A", i));
            recorder.RecordCycle(CycleResult{});
        }
        // An assertion rather than an expectation, because told[0] is read next.
        ASSERT_EQ(told.size(), 1u);
        // The message is checked up to the opening bracket and from the closing one on. The reason
        // between them differs from case to case and is left open.
        EXPECT_TRUE(told[0].starts_with("Impossible d'enregistrer l'historique des réponses dans " +
                                        file.string() + " ("))
            << told[0];
        EXPECT_TRUE(told[0].ends_with("). L'exercice continue sans lui.")) << told[0];
    }
}

}  // namespace
}  // namespace ardevo::testing
