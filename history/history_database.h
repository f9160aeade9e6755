#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/answer_record.h"
#include "history/network_file_system.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ardevo {

struct HistoryOptions {
    // The database folder's file-system type, which chooses the journal.
    FileSystemTypeProbe fileSystemType = StatfsType;
    // SQLite's VFS by name; empty for its default (the tests put a faulty one in).
    std::string vfs;
    // How long a write waits for another instance's before it fails.
    std::chrono::milliseconds busyTimeout{10000};
    // For a reader such as ardevo-dump: nothing is created, migrated or written.
    bool readOnly = false;
};

// One row of the daily summary: a learner's answers to one quiz on one UTC day.
struct HistoryDay {
    std::string learner, quizPath, quizHash, day;  // day: YYYY-MM-DD
    std::int64_t answers = 0, right = 0, wrong = 0, tolerated = 0;
    int highestLevel = 0;
    bool operator==(const HistoryDay&) const = default;
};

// The learner's history in one SQLite file (schema in history_schema.h). Opened once a run;
// each row added is its own transaction, committed before the call returns, so a kill loses
// at most the row being written. Texts are UTF-8, as the engine holds them.
class HistoryDatabase {
public:
    // Opens `file`, creating and migrating it as needed; nothing, with the reason, when it
    // cannot be opened or brought to the current schema.
    static std::unique_ptr<HistoryDatabase> Open(const std::filesystem::path& file,
                                                 const HistoryOptions& options,
                                                 std::string& reason);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    bool AddAnswer(const AnsweredQuestion& answer, std::string_view quizHash, std::string& reason);
    bool AddCycle(const CycleResult& cycle, std::string_view quizHash, std::string& reason);
    // Removes every answer and cycle of `learner` (UTF-8); how many rows went, or nothing.
    std::optional<std::int64_t> DeleteLearner(std::string_view learner, std::string& reason);
    // One row a learner, quiz and day, in that order.
    std::optional<std::vector<HistoryDay>> Days(std::string& reason);

    // "wal" or "delete".
    std::string JournalMode();
    sqlite3* Handle() const { return db_.get(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    class Binder;

    HistoryDatabase() = default;
    Statement Prepare(const char* sql, std::string& reason);
    bool Step(sqlite3_stmt* statement, std::string& reason);
    // One row added by `statement` once `bind` has bound its values.
    bool Insert(sqlite3_stmt* statement, const std::function<void(Binder&)>& bind,
                std::string& reason);

    std::unique_ptr<sqlite3, Closer> db_;
    Statement addAnswer_, addCycle_;
};

// A path as the history stores it: UTF-8 (a name that is not is read as Windows-1252).
std::string HistoryPathText(const std::filesystem::path& path);

}  // namespace ardevo
