/*
 * Stores answers and finished cycles in an SQLite database and reads the answers back as daily
 * totals. Open sets up the connection, the journal and the tables, then prepares two inserts that
 * stay with the object. AddAnswer and AddCycle each give Insert a function that binds their values
 * in order, and Insert runs the statement through Step, which makes it ready for the next row.
 * DeleteLearner and Days prepare their own statements at each call. The connection is opened
 * without SQLite's own mutex, so two threads must not use one object at the same time.
 */
#include "history/history_database.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <thread>

#include "files/code_page.h"
#include "history/history_schema.h"

namespace ardevo {

namespace {

// UTC, to the millisecond: sorted as text, its first ten characters are the day.
std::string IsoTime(std::chrono::system_clock::time_point when) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Division rounds towards zero, so a moment before 1970 needs one second less: -1500 ms gives
    // -2 seconds here and 500 ms below, together -1.5 seconds.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(((ms % 1000) + 1000) % 1000));
    return text;
}

// These words are stored in the verdict column, and the sums in Days compare against them, so a
// new spelling here must be matched there and would leave rows already stored uncounted.
const char* VerdictText(AnswerVerdict verdict) {
    switch (verdict) {
        case AnswerVerdict::Right:
            return "right";
        case AnswerVerdict::Wrong:
            return "wrong";
        case AnswerVerdict::Tolerated:
            return "tolerated";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when an enumerator is added and not handled.
    return "wrong";
}

const char* OutcomeText(CycleEnd end) {
    switch (end) {
        case CycleEnd::LevelPassed:
            return "level passed";
        case CycleEnd::TopLevelPassed:
            return "top level passed";
        case CycleEnd::CycleUsedUp:
            return "cycle used up";
    }
    return "cycle used up";
}

}  // namespace

// Binds in order, from parameter 1; SQLITE_TRANSIENT copies, so temporaries may be bound.
class HistoryDatabase::Binder {
public:
    // The inserts are used again for each row. SQLite refuses to bind to a statement that is still
    // running, and a reset alone would keep the values of the row before.
    explicit Binder(sqlite3_stmt* statement) : statement_(statement) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Binder& Text(std::string_view text) {
        // After a first failure the short circuit skips the later binds, so SQLite's error message
        // stays that of the bind that failed.
        ok_ =
            ok_ && sqlite3_bind_text(statement_, ++index_, text.data(),
                                     static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Binder& Int(std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(statement_, ++index_, value) == SQLITE_OK;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    // Borrowed: the statement must outlive the binder, which does not finalize it.
    sqlite3_stmt* statement_;
    int index_ = 0;
    bool ok_ = true;
};

namespace {

// The journal and its syncing for the folder, set only when it differs: two instances that
// start together then need no lock for it.
int SetJournal(sqlite3* db, bool network, std::string& reason) {
    // In lower case, as SQLite reports the mode, because the comparison below is exact.
    const char* wanted = network ? "delete" : "wal";
    sqlite3_stmt* raw = nullptr;
    int done = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr);
    bool same = false;
    if (done == SQLITE_OK && (done = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* mode = sqlite3_column_text(raw, 0);
        same = mode && std::string_view(reinterpret_cast<const char*>(mode)) == wanted;
        // A row is the expected outcome and is turned into SQLITE_OK so that the next steps run;
        // with any other result they are skipped and that code is returned.
        done = SQLITE_OK;
    }
    // Done before the mode is changed, as a statement still running would hold its read
    // transaction open and stand in the way. When the preparing failed, the pointer is null and
    // the call does nothing.
    sqlite3_finalize(raw);
    if (done == SQLITE_OK && !same)
        done =
            sqlite3_exec(db, network ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode = WAL",
                         nullptr, nullptr, nullptr);
    // Set at each opening, even when the journal was right already, because SQLite keeps this
    // setting with the connection and not in the file.
    if (done == SQLITE_OK)
        done =
            sqlite3_exec(db, network ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                         nullptr, nullptr, nullptr);
    if (done != SQLITE_OK)
        reason = sqlite3_errmsg(db);
    return done;
}

}  // namespace

std::string HistoryPathText(const std::filesystem::path& path) {
    const std::string& native = path.native();
    // A file name on Linux may be any bytes, while the database text should be UTF-8. A lone E9
    // byte is not valid UTF-8, so such a name is converted from the ANSI code page; a valid one is
    // kept as it is.
    return DecodeUtf8(native) ? native : AnsiToUtf8(native);
}

void HistoryDatabase::Closer::operator()(sqlite3* db) const {
    // Unlike sqlite3_close, this accepts a connection with statements left and frees it when the
    // last one is finalized, so the order in which the members are destroyed does not matter.
    sqlite3_close_v2(db);
}

void HistoryDatabase::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::Open(const std::filesystem::path& file,
                                                       const HistoryOptions& options,
                                                       std::string& reason) {
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase());
    sqlite3* raw = nullptr;
    const int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX,
                                       options.vfs.empty() ? nullptr : options.vfs.c_str());
    // SQLite mostly returns a handle even when opening fails. Taking it over first closes it on
    // each way out, while its message can still be read.
    history->db_.reset(raw);
    if (opened != SQLITE_OK) {
        reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        return nullptr;
    }
    sqlite3* db = history->db_.get();
    // Extended codes add detail above the low eight bits, which is why the retry below masks with
    // 0xFF: 517, a busy snapshot, becomes 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    if (options.readOnly) {
        const int version = HistorySchemaVersion(db);
        // A negative version means that it could not be read. An older one is accepted, and the
        // file is not migrated on this path.
        if (version < 0 || version > kHistorySchemaVersion) {
            reason = version < 0 ? sqlite3_errmsg(db) : "made by a newer version of the program";
            return nullptr;
        }
        // Leaves before the inserts are prepared, so both stay null and Insert refuses with a
        // reason.
        return history;
    }
    // WAL keeps a writer from blocking the readers and costs one sync a commit, but its shared
    // memory works only among processes of one machine: a network folder gets the rollback
    // journal. WAL syncs at checkpoints only (synchronous NORMAL): a kill loses nothing
    // committed, a power cut at most the last answers; the rollback journal syncs every commit.
    const auto type =
        options.fileSystemType ? options.fileSystemType(file.parent_path()) : std::nullopt;
    // An unknown type, or no function to ask for it, counts as a local disk and gets WAL.
    const bool network = type && IsNetworkFileSystem(*type);
    // Changing the journal and creating the tables lock the whole file, and SQLite's busy
    // handler does not wait for every such lock: an instance starting with another retries.
    const auto deadline = std::chrono::steady_clock::now() + options.busyTimeout;
    for (;;) {
        // Each turn runs both steps again. SetJournal leaves a journal that is already right
        // alone, and MigrateHistory has to bear being called again after a busy failure.
        int done = SetJournal(db, network, reason);
        if (done == SQLITE_OK)
            done = MigrateHistory(db, reason);
        if (done == SQLITE_OK)
            break;
        if ((done & 0xFF) != SQLITE_BUSY && (done & 0xFF) != SQLITE_LOCKED)
            return nullptr;
        // Tested after a failed try, so even a timeout of 0 allows one. `reason` then holds the
        // message of the last try.
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Prepared only now because SQLite checks the tables and columns at this point. The twelve
    // columns stand in the order of the bind calls in AddAnswer; parameters are matched by
    // position alone, so both lists must change together.
    history->addAnswer_ = history->Prepare(
        "INSERT INTO answers (answered_at, learner, quiz_path, quiz_hash, item, answer_column, "
        "question, expected, typed, verdict, level, answer_ms) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        reason);
    // The same holds for these ten columns and AddCycle.
    history->addCycle_ = history->Prepare(
        "INSERT INTO cycles (ended_at, learner, quiz_path, quiz_hash, level, asked, "
        "right_answers, wrong_answers, outcome, score_valid) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        reason);
    if (!history->addAnswer_ || !history->addCycle_)
        return nullptr;
    return history;
}

HistoryDatabase::~HistoryDatabase() = default;

HistoryDatabase::Statement HistoryDatabase::Prepare(const char* sql, std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and used many times.
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        reason = sqlite3_errmsg(db_.get());
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

bool HistoryDatabase::Step(sqlite3_stmt* statement, std::string& reason) {
    const int stepped = sqlite3_step(statement);
    // Meant for statements that give no rows: even SQLITE_ROW would count as a failure here.
    if (stepped != SQLITE_DONE)
        reason = sqlite3_errmsg(db_.get());
    // Runs after a failure as well, so that the statement lets go of its locks and can be used
    // again.
    sqlite3_reset(statement);
    return stepped == SQLITE_DONE;
}

bool HistoryDatabase::Insert(sqlite3_stmt* statement, const std::function<void(Binder&)>& bind,
                             std::string& reason) {
    if (!statement) {
        reason = "opened for reading only";
        return false;
    }
    Binder binder(statement);
    bind(binder);
    // Checked before the step because a parameter left unbound counts as NULL, and the row would
    // go in with values missing.
    if (!binder.ok()) {
        reason = sqlite3_errmsg(db_.get());
        return false;
    }
    // A single statement outside a transaction is its own, committed when the step ends.
    return Step(statement, reason);
}

bool HistoryDatabase::AddAnswer(const AnsweredQuestion& answer, std::string_view quizHash,
                                std::string& reason) {
    return Insert(
        addAnswer_.get(),
        [&](Binder& bind) {
            bind.Text(IsoTime(answer.when))
                .Text(answer.learner)
                .Text(HistoryPathText(answer.quiz.quizFile))
                .Text(quizHash)
                .Int(answer.item)
                .Int(answer.column)
                .Text(answer.question)
                .Text(answer.expected)
                .Text(answer.typed)
                .Text(VerdictText(answer.verdict))
                .Int(answer.level)
                .Int(answer.timeToAnswer.count());
        },
        reason);
}

bool HistoryDatabase::AddCycle(const CycleResult& cycle, std::string_view quizHash,
                               std::string& reason) {
    return Insert(
        addCycle_.get(),
        [&](Binder& bind) {
            bind.Text(IsoTime(cycle.when))
                .Text(cycle.learner)
                .Text(HistoryPathText(cycle.quiz.quizFile))
                .Text(quizHash)
                .Int(cycle.level)
                .Int(cycle.asked)
                .Int(cycle.right)
                .Int(cycle.wrong)
                .Text(OutcomeText(cycle.end))
                .Int(cycle.scoreValid ? 1 : 0);
        },
        reason);
}

std::optional<std::int64_t> HistoryDatabase::DeleteLearner(std::string_view learner,
                                                           std::string& reason) {
    sqlite3* db = db_.get();
    // IMMEDIATE asks for the write lock at once, so a busy database is met before anything is
    // deleted. One transaction covers both tables, so a learner is never removed from just one of
    // them.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return std::nullopt;
    }
    std::int64_t removed = 0;
    for (const char* sql :
         {"DELETE FROM answers WHERE learner = ?", "DELETE FROM cycles WHERE learner = ?"}) {
        Statement statement = Prepare(sql, reason);
        if (!statement || !Binder(statement.get()).Text(learner).ok() ||
            !Step(statement.get(), reason)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        // SQLite reports the changes of the latest statement only, so they are added up after
        // each: 40 answers and 3 cycles give 43. A learner with no rows gives 0, which is a
        // success and not the empty result of a failure.
        removed += sqlite3_changes64(db);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Read before the rollback, which would replace the message. The rollback is needed
        // because a commit that fails as busy leaves the transaction open, and the next BEGIN
        // would then fail.
        reason = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    return removed;
}

std::optional<std::vector<HistoryDay>> HistoryDatabase::Days(std::string& reason) {
    // A comparison in SQLite is 1 or 0, so each sum counts its verdict: right, right and wrong
    // give 2, 1 and 0. The same path with another hash gets rows of its own. Days are UTC days: an
    // answer at 23:30 five hours behind UTC counts for the next day.
    Statement statement = Prepare(
        "SELECT learner, quiz_path, quiz_hash, substr(answered_at, 1, 10) AS day, count(*), "
        "sum(verdict = 'right'), sum(verdict = 'wrong'), sum(verdict = 'tolerated'), "
        "max(level) FROM answers GROUP BY learner, quiz_path, quiz_hash, day "
        "ORDER BY learner, quiz_path, quiz_hash, day",
        reason);
    if (!statement)
        return std::nullopt;
    const auto text = [&](int column) {
        const auto* bytes = sqlite3_column_text(statement.get(), column);
        // The length is asked for after the text, as fetching the text may convert the value and
        // change its size. Using it keeps zero bytes inside a text; NULL becomes an empty text.
        return bytes ? std::string(
                           reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)))
                     : std::string();
    };
    std::vector<HistoryDay> days;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
        HistoryDay day;
        day.learner = text(0);
        day.quizPath = text(1);
        day.quizHash = text(2);
        day.day = text(3);
        day.answers = sqlite3_column_int64(statement.get(), 4);
        day.right = sqlite3_column_int64(statement.get(), 5);
        day.wrong = sqlite3_column_int64(statement.get(), 6);
        day.tolerated = sqlite3_column_int64(statement.get(), 7);
        day.highestLevel = sqlite3_column_int(statement.get(), 8);
        days.push_back(std::move(day));
    }
    // The loop also ends on an error, so only SQLITE_DONE proves the list complete; otherwise the
    // days gathered so far are thrown away.
    if (stepped != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    return days;
}

// Asks the database itself for the mode in force instead of remembering what SetJournal wanted. A
// failure gives an empty text, and its reason is dropped.
std::string HistoryDatabase::JournalMode() {
    std::string reason;
    Statement statement = Prepare("PRAGMA journal_mode", reason);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return {};
    const auto* mode = sqlite3_column_text(statement.get(), 0);
    // Copied into the returned string before the statement is finalized, which frees SQLite's
    // text.
    return mode ? reinterpret_cast<const char*>(mode) : "";
}

}  // namespace ardevo
