// SQLite's functions that the learner's history calls, forwarded to the library loaded the
// first time the history is opened: a replay, a run with the history off and `--version` never
// load it. Each forwarder has the header's own signature, so a mismatch does not compile.
#include <sqlite3.h>

#include "program/on_demand_library.h"

namespace {

ardevo::OnDemandLibrary& Sqlite() {
    static ardevo::OnDemandLibrary library(ARDEVO_SQLITE_SONAME);
    return library;
}

}  // namespace

extern "C" {

// Where the library is missing, the database does not open and says why: the history is then
// not kept, as on any other failure to open it, and the drill goes on.
int sqlite3_open_v2(const char* file, sqlite3** db, int flags, const char* vfs) {
    if (!Sqlite().Loaded()) {
        *db = nullptr;
        return SQLITE_CANTOPEN;
    }
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_open_v2);
    return real(file, db, flags, vfs);
}

const char* sqlite3_errstr(int code) {
    if (!Sqlite().Loaded())
        return Sqlite().Error().c_str();
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_errstr);
    return real(code);
}

int sqlite3_close_v2(sqlite3* db) {
    if (!db)
        return SQLITE_OK;
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_close_v2);
    return real(db);
}

const char* sqlite3_errmsg(sqlite3* db) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_errmsg);
    return real(db);
}

int sqlite3_errcode(sqlite3* db) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_errcode);
    return real(db);
}

int sqlite3_extended_result_codes(sqlite3* db, int on) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_extended_result_codes);
    return real(db, on);
}

int sqlite3_busy_timeout(sqlite3* db, int ms) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_busy_timeout);
    return real(db, ms);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                 void* argument, char** error) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_exec);
    return real(db, sql, callback, argument, error);
}

sqlite3_int64 sqlite3_changes64(sqlite3* db) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_changes64);
    return real(db);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_prepare_v2);
    return real(db, sql, bytes, statement, tail);
}

int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned int flags,
                       sqlite3_stmt** statement, const char** tail) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_prepare_v3);
    return real(db, sql, bytes, flags, statement, tail);
}

int sqlite3_step(sqlite3_stmt* statement) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_step);
    return real(statement);
}

int sqlite3_reset(sqlite3_stmt* statement) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_reset);
    return real(statement);
}

int sqlite3_finalize(sqlite3_stmt* statement) {
    // A statement never prepared is finalized too, library or not.
    if (!statement)
        return SQLITE_OK;
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_finalize);
    return real(statement);
}

int sqlite3_clear_bindings(sqlite3_stmt* statement) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_clear_bindings);
    return real(statement);
}

int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                      void (*destructor)(void*)) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_bind_text);
    return real(statement, index, text, bytes, destructor);
}

int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_bind_int64);
    return real(statement, index, value);
}

int sqlite3_column_type(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_type);
    return real(statement, column);
}

int sqlite3_column_int(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_int);
    return real(statement, column);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_int64);
    return real(statement, column);
}

double sqlite3_column_double(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_double);
    return real(statement, column);
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_text);
    return real(statement, column);
}

int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
    ARDEVO_ON_DEMAND(Sqlite(), sqlite3_column_bytes);
    return real(statement, column);
}

}  // extern "C"
