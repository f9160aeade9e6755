/*
 * Builds a learner's progress report on one quiz from the answers table: the days practised, the
 * current streak, and the most missed answers with their latest wrong forms. ReadProgress runs
 * these queries in turn through Query, which remembers its first failure, so a chain of bindings
 * and a row loop need a single check of Failed() afterwards. The lookup of wrong forms comes last
 * because it fills in the missed items already collected. Any failed query gives up the whole
 * report.
 */
#include "history/progress_report.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "history/history_database.h"

namespace ardevo {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// One query of the report, its parameters bound in order from 1.
class Query {
public:
    // A failed preparation leaves ok_ false and the statement null; the binding calls and Next()
    // then do nothing, so the null statement is not used.
    Query(sqlite3* db, const char* sql) : db_(db) {
        sqlite3_stmt* raw = nullptr;
        ok_ = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK;
        statement_.reset(raw);
    }
    Query& Text(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as DayText's result
        // may be bound. The length is passed because a string_view need not end in a zero.
        ok_ =
            ok_ && sqlite3_bind_text(statement_.get(), ++bound_, text.data(),
                                     static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Query& Int(std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(statement_.get(), ++bound_, value) == SQLITE_OK;
        return *this;
    }
    // The next row; false at the end or on a failure (then Failed()).
    bool Next() {
        if (!ok_)
            return false;
        const int stepped = sqlite3_step(statement_.get());
        // SQLITE_DONE is a normal end and keeps ok_ true; any other code but a row marks the query
        // failed. Next() is false in both cases, so Failed() must be asked after the loop, or a
        // partial result would pass for a full one.
        ok_ = stepped == SQLITE_ROW || stepped == SQLITE_DONE;
        return stepped == SQLITE_ROW;
    }
    bool Failed(std::string& reason) const {
        // The message belongs to the connection, not to this query, so ask before anything else
        // uses the connection.
        if (!ok_)
            reason = sqlite3_errmsg(db_);
        return !ok_;
    }
    // Columns count from 0, whereas bound parameters count from 1.
    std::int64_t Integer(int column) const {
        return sqlite3_column_int64(statement_.get(), column);
    }
    std::string String(int column) const {
        // The text is fetched before its size: the first call may convert the value, and the size
        // must be that of the converted text. NULL becomes an empty string.
        const auto* bytes = sqlite3_column_text(statement_.get(), column);
        const int size = sqlite3_column_bytes(statement_.get(), column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(size))
                     : std::string();
    }

private:
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    int bound_ = 0;
    bool ok_ = false;
};

// "YYYY-MM-DD" read back; nothing for any other text.
std::optional<sys_days> ParseDay(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                           std::chrono::day(d)};
    // Refuses numbers that parse but name no real day, such as month 13 or 30 February, which
    // sys_days would not turn into a meaningful day.
    if (!date.ok())
        return std::nullopt;
    return sys_days(date);
}

}  // namespace

// The zero padding makes text order follow time order for four-digit years ("09" sorts before
// "10"), which the range conditions of the queries rely on.
std::string DayText(sys_days day) {
    const std::chrono::year_month_day date(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<ProgressReport> ReadProgress(HistoryDatabase& db, std::string_view learner,
                                           std::string_view quizHash, sys_days today, int weeks,
                                           std::string& reason) {
    sqlite3* handle = db.Handle();
    ProgressReport report;
    report.last = today;
    // Both ends count, hence the minus one: 4 weeks go back 27 days and cover 28. Zero or negative
    // weeks are taken as one.
    report.first = today - days(7 * std::max(weeks, 1) - 1);
    // The times are "YYYY-MM-DDTHH:MM:SS.mmmZ": a day's answers sort from its date on, before
    // the next day's date.
    const std::string from = DayText(report.first);
    const std::string to = DayText(today + days(1));

    // INDEXED BY makes the preparation fail when the index is missing instead of scanning the
    // table, so the index names must match those of the schema. The comparison yields 1 or 0, so
    // with 5 answers, one wrong and one tolerated, the sum is 4.
    Query perDay(handle,
                 "SELECT substr(answered_at, 1, 10) AS day, count(*), sum(verdict <> 'wrong'), "
                 "max(level) FROM answers INDEXED BY answers_by_day "
                 "WHERE learner = ? AND quiz_hash = ? AND answered_at >= ? AND answered_at < ? "
                 "GROUP BY day ORDER BY day");
    perDay.Text(learner).Text(quizHash).Text(from).Text(to);
    while (perDay.Next()) {
        const auto day = ParseDay(perDay.String(0));
        if (!day)
            continue;
        report.days.push_back(
            {*day, perDay.Integer(1), perDay.Integer(2), static_cast<int>(perDay.Integer(3))});
    }
    if (perDay.Failed(reason))
        return std::nullopt;

    // Today counts once practised; until then the streak runs up to yesterday.
    sys_days day = today;
    // Walks back one day at a time and stops at the first gap before today. With today empty, the
    // two days before it practised and the third not, four queries run and the streak is 2. The
    // walk is not bounded by report.first, so a streak may be longer than the weeks shown.
    for (bool first = true;; first = false) {
        Query any(handle,
                  "SELECT 1 FROM answers INDEXED BY answers_by_day WHERE learner = ? AND "
                  "quiz_hash = ? AND answered_at >= ? AND answered_at < ? LIMIT 1");
        any.Text(learner).Text(quizHash).Text(DayText(day)).Text(DayText(day + days(1)));
        const bool practised = any.Next();
        if (any.Failed(reason))
            return std::nullopt;
        // Only the first pass, which is today, may be empty without ending the walk; it then adds
        // 0.
        if (!practised && !first)
            break;
        report.streak += practised ? 1 : 0;
        day -= days(1);
    }

    // The order is total, since item and column settle the last ties, so the limit keeps the same
    // items from one reading to the next.
    Query missed(handle,
                 "SELECT item, answer_column, count(*) AS misses, max(answered_at) AS latest "
                 "FROM answers INDEXED BY answers_missed WHERE learner = ? AND quiz_hash = ? AND "
                 "verdict = 'wrong' AND answered_at >= ? AND answered_at < ? "
                 "GROUP BY item, answer_column "
                 "ORDER BY misses DESC, latest DESC, item, answer_column LIMIT ?");
    missed.Text(learner).Text(quizHash).Text(from).Text(to).Int(kMostMissedItems);
    while (missed.Next()) {
        MissedItem item;
        item.item = static_cast<int>(missed.Integer(0));
        item.column = static_cast<int>(missed.Integer(1));
        item.misses = missed.Integer(2);
        report.missed.push_back(std::move(item));
    }
    if (missed.Failed(reason))
        return std::nullopt;

    for (MissedItem& item : report.missed) {
        // The same slip typed again is shown once: the learner sees which wrong forms recur.
        Query last(handle,
                   "SELECT question, expected, typed, max(answered_at) AS latest, max(id) AS row "
                   "FROM answers INDEXED BY answers_missed "
                   "WHERE learner = ? AND quiz_hash = ? AND item = ? AND answer_column = ? AND "
                   "verdict = 'wrong' AND answered_at >= ? AND answered_at < ? "
                   "GROUP BY typed ORDER BY latest DESC, row DESC LIMIT ?");
        last.Text(learner)
            .Text(quizHash)
            .Int(item.item)
            .Int(item.column)
            .Text(from)
            .Text(to)
            .Int(kLastWrongAnswers);
        while (last.Next()) {
            // Rows come latest first, so the wording is taken from the first one and older rows
            // add only their typed text.
            if (item.lastWrong.empty()) {
                item.question = last.String(0);
                item.expected = last.String(1);
            }
            item.lastWrong.push_back(last.String(2));
        }
        if (last.Failed(reason))
            return std::nullopt;
    }
    return report;
}

}  // namespace ardevo
