/*
 * Reads back a learner's past answers to one quiz, oldest first, so that they can be replayed as
 * reviews. ReviewAnswers runs the query on an open database; AnswersTo supplies it with the
 * recorder's database and the quiz's current hash. Rows stored under another hash, as before a
 * rebuild, are therefore not found.
 */
#include "history/review_answers.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>

#include "files/code_page.h"
#include "history/history_recorder.h"

namespace ardevo {

std::optional<std::vector<PastAnswer>> ReviewAnswers(HistoryDatabase& database,
                                                     std::string_view learner,
                                                     std::string_view quizHash,
                                                     std::string& reason) {
    sqlite3* db = database.Handle();
    sqlite3_stmt* raw = nullptr;
    // The time as milliseconds since 1970; the index on (learner, quiz_hash, answered_at)
    // gives the rows in time order.
    if (sqlite3_prepare_v2(db,
                           "SELECT item, (julianday(answered_at) - 2440587.5) * 86400000.0, "
                           "verdict <> 'wrong' FROM answers WHERE learner = ? AND quiz_hash = ? "
                           "ORDER BY answered_at, id",
                           -1, &raw, nullptr) != SQLITE_OK) {
        // Read before the finalize call, which may reset the connection's error. Finalizing a null
        // statement does nothing.
        reason = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, learner.data(), static_cast<int>(learner.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, quizHash.data(), static_cast<int>(quizHash.size()), SQLITE_TRANSIENT);
    std::vector<PastAnswer> answers;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(raw)) == SQLITE_ROW) {
        // A time SQLite cannot read is NULL: the row is no review to replay.
        if (sqlite3_column_type(raw, 1) == SQLITE_NULL)
            continue;
        PastAnswer answer;
        answer.item = sqlite3_column_int(raw, 0);
        // julianday gives days as a floating-point number, so a whole millisecond can come out
        // just below itself: 86399999.99997 must become 86400000, one day after the epoch, and
        // cutting the fraction off would lose a millisecond.
        answer.when = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(std::llround(sqlite3_column_double(raw, 1))));
        // Tolerated answers count as right, since only 'wrong' makes the comparison 0.
        answer.right = sqlite3_column_int(raw, 2) != 0;
        answers.push_back(answer);
    }
    // The loop also ends on an error, and the rows read so far are then dropped: a replay of half
    // the history would look complete.
    if (stepped != SQLITE_DONE) {
        reason = sqlite3_errmsg(db);
        return std::nullopt;
    }
    return answers;
}

std::optional<std::vector<PastAnswer>> HistoryPractice::AnswersTo(const std::string& learner,
                                                                  const RecordedQuiz& quiz) {
    // Does not open the database itself, so there is nothing to read until the recorder has. No
    // value means the history is unavailable, while an empty list means no answers yet.
    HistoryDatabase* database = recorder_.Database();
    if (!database)
        return std::nullopt;
    std::string reason;
    // The reason is dropped here; the caller learns of a failed reading only by the missing value.
    return ReviewAnswers(*database, learner, fingerprints_.HashOf(quiz), reason);
}

}  // namespace ardevo
