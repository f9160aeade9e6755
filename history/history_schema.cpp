/*
 * Creates the history's tables and indexes by running, in one write transaction, the steps a
 * database still lacks. The version stored in the file picks the first step, and the new version
 * is committed together with the tables, so the two cannot disagree. A new step goes at the end of
 * kSteps with kHistorySchemaVersion raised by one; raising the version alone would leave a null
 * entry in the array.
 */
#include "history/history_schema.h"

#include <sqlite3.h>

#include <array>

namespace ardevo {

namespace {

// Step i takes a database from version i to version i + 1.
constexpr std::array<const char*, kHistorySchemaVersion> kSteps = {
    R"sql(
CREATE TABLE answers (
  id INTEGER PRIMARY KEY,
  answered_at TEXT NOT NULL,
  learner TEXT NOT NULL,
  quiz_path TEXT NOT NULL,
  quiz_hash TEXT NOT NULL,
  item INTEGER NOT NULL,
  answer_column INTEGER NOT NULL,
  question TEXT NOT NULL,
  expected TEXT NOT NULL,
  typed TEXT NOT NULL,
  verdict TEXT NOT NULL CHECK (verdict IN ('right', 'wrong', 'tolerated')),
  level INTEGER NOT NULL,
  answer_ms INTEGER NOT NULL
);
CREATE INDEX answers_by_learner ON answers (learner, quiz_hash, answered_at);
CREATE TABLE cycles (
  id INTEGER PRIMARY KEY,
  ended_at TEXT NOT NULL,
  learner TEXT NOT NULL,
  quiz_path TEXT NOT NULL,
  quiz_hash TEXT NOT NULL,
  level INTEGER NOT NULL,
  asked INTEGER NOT NULL,
  right_answers INTEGER NOT NULL,
  wrong_answers INTEGER NOT NULL,
  outcome TEXT NOT NULL
    CHECK (outcome IN ('level passed', 'top level passed', 'cycle used up')),
  score_valid INTEGER NOT NULL
);
CREATE INDEX cycles_by_learner ON cycles (learner, quiz_hash, ended_at);
)sql",
    // The progress report reads a learner's days from one index alone, and the missed answers
    // from a small one of the wrong answers only.
    R"sql(
CREATE INDEX answers_by_day ON answers (learner, quiz_hash, answered_at, verdict, level);
CREATE INDEX answers_missed ON answers (learner, quiz_hash, item, answer_column, answered_at)
  WHERE verdict = 'wrong';
)sql",
};

// Leaves `reason` untouched on success. The message is copied at once, because the next call on
// the connection may replace it.
int Exec(sqlite3* db, const std::string& sql, std::string& reason) {
    const int done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (done != SQLITE_OK)
        reason = sqlite3_errmsg(db);
    return done;
}

// The outcome is dropped on purpose: SQLite may already have rolled back by itself, and the
// caller's own reason must survive.
void RollBack(sqlite3* db) {
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
}

}  // namespace

// A newly created database reads 0, which makes the migration start at the first step.
int HistorySchemaVersion(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK)
        return -1;
    const int version = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
    sqlite3_finalize(raw);
    return version;
}

int MigrateHistory(sqlite3* db, std::string& reason) {
    int version = HistorySchemaVersion(db);
    if (version == kHistorySchemaVersion)
        return SQLITE_OK;
    // Taken for writing at once, so that two instances starting together migrate once.
    if (const int begun = Exec(db, "BEGIN IMMEDIATE", reason); begun != SQLITE_OK)
        return begun;
    // Read again under the write lock: another instance may have migrated since the first reading.
    // The version is then current and the loop below runs no step.
    version = HistorySchemaVersion(db);
    if (version < 0 || version > kHistorySchemaVersion) {
        // Code and message are both taken before RollBack, whose own statement would overwrite
        // them on the connection.
        const int code = version < 0 ? sqlite3_errcode(db) : SQLITE_ERROR;
        reason = version < 0 ? sqlite3_errmsg(db) : "made by a newer version of the program";
        RollBack(db);
        return code;
    }
    int done = SQLITE_OK;
    // From version 0 steps 0 and 1 run; from version 1 only step 1 does. The first failure stops
    // the loop and skips both the version and the commit.
    for (int step = version; step < kHistorySchemaVersion && done == SQLITE_OK; ++step)
        done = Exec(db, kSteps[static_cast<std::size_t>(step)], reason);
    if (done == SQLITE_OK)
        done = Exec(db, "PRAGMA user_version = " + std::to_string(kHistorySchemaVersion), reason);
    if (done == SQLITE_OK)
        done = Exec(db, "COMMIT", reason);
    // Also needed when COMMIT itself fails, as on a busy database, since the transaction can then
    // still be open.
    if (done != SQLITE_OK)
        RollBack(db);
    return done;
}

}  // namespace ardevo
