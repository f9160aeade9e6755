#pragma once

#include <string>

struct sqlite3;

namespace ardevo {

// The history's tables, one version a step; `PRAGMA user_version` holds the version a
// database is at. Version 1:
//
//   answers  one row a question answered: answered_at (UTC, ISO 8601 with milliseconds),
//            learner, quiz_path, quiz_hash, item (0-based), answer_column (1-based),
//            question, expected, typed, verdict ('right', 'wrong', 'tolerated'), level,
//            answer_ms (question shown to answer read)
//   cycles   one row a cycle ended: ended_at, learner, quiz_path, quiz_hash, level, asked,
//            right_answers, wrong_answers, outcome ('level passed', 'top level passed',
//            'cycle used up'), score_valid (0 or 1)
//
// Every text is UTF-8. Version 2 adds the progress report's indexes: answers_by_day
// (learner, quiz_hash, answered_at, verdict, level) and answers_missed over the wrong answers.
inline constexpr int kHistorySchemaVersion = 2;

// Brings the database up to kHistorySchemaVersion in one transaction, whichever instance
// gets there first. SQLITE_OK, or SQLite's code of the failure with the reason (SQLITE_ERROR
// when the database was made by a newer program: it is then left as it is).
int MigrateHistory(sqlite3* db, std::string& reason);

// The version a database is at; -1 when it cannot be read.
int HistorySchemaVersion(sqlite3* db);

}  // namespace ardevo
