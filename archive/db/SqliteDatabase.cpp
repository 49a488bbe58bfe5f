/*
 * Runs the archive on a SQLite file. The constructor creates the parent directory and opens or
 * creates the file. It then enables extended result codes, sets the busy timeout and switches on
 * WAL and foreign keys. Query fetches a cached prepared statement, with $N rewritten to ?N, binds
 * the parameters and steps through every row, copying each column as bytes. It resets the
 * statement afterwards. Fail maps result codes to messages for the user. Begin uses BEGIN
 * IMMEDIATE so the write lock is taken at once.
 */
#include "db/SqliteDatabase.h"

#include <sqlite3.h>

#include <system_error>

namespace corvane::archive {

void SqliteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteDatabase::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) : file_(file) {
    std::error_code error;
    // A failure is ignored here; sqlite3_open_v2 then fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned even on failure, since SQLite may return a handle that must still be closed and that
    // holds the error text.
    db_.reset(db);
    if (code != SQLITE_OK) Fail(code, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // WAL survives a killed process without losing a committed import;
    // NORMAL sync is safe with WAL against crashes of the program.
    ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteDatabase::~SqliteDatabase() {
    // Finalises every statement before the connection closes, whatever order the members are
    // destroyed in.
    statements_.clear();
}

void SqliteDatabase::Fail(int code, std::string_view doing) const {
    std::string what = "archive " + file_.string() + ": ";
    // Masking keeps the primary code, so e.g. an extended busy code is reported as SQLITE_BUSY.
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: what += "the file is damaged or is no archive database (" + std::string(doing) + ")"; break;
        case SQLITE_FULL: what += "the disk is full"; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: what += "another program kept the archive locked for too long"; break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: what += "cannot be opened for writing"; break;
        // db_ is null only when opening gave no handle; the generic code text is used then.
        default: what += std::string(doing) + ": " + (db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code));
    }
    throw DatabaseError(what);
}

sqlite3_stmt* SqliteDatabase::Prepared(const std::string& sql) {
    if (const auto it = statements_.find(sql); it != statements_.end()) {
        // A cached statement is reset and its bindings cleared before reuse.
        sqlite3_reset(it->second.get());
        sqlite3_clear_bindings(it->second.get());
        return it->second.get();
    }
    // $N (PostgreSQL's placeholders) as SQLite's ?N: bound by number, not looked up by name.
    std::string text = sql;
    // "$1" becomes "?1"; a '$' not followed by a digit is left alone. The cache key stays the
    // original text.
    for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') text[at] = '?';
    sqlite3_stmt* statement = nullptr;
    // The length includes the terminating zero; PERSISTENT suits statements kept for the
    // connection's life.
    const int code = sqlite3_prepare_v3(db_.get(), text.c_str(), static_cast<int>(text.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK) Fail(code, "cannot prepare a statement");
    return statements_.emplace(sql, statement).first->second.get();
}

std::vector<Row> SqliteDatabase::Query(const std::string& sql, const Params& params) {
    sqlite3_stmt* statement = Prepared(sql);
    const auto count = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement));
    // Values past the statement's parameter count are ignored; parameters given no value stay
    // NULL.
    for (std::size_t i = 0; i < params.size() && i < count; ++i) {
        const int index = static_cast<int>(i + 1);
        int code = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(params[i]))
            code = sqlite3_bind_null(statement, index);
        else if (const auto* n = std::get_if<std::int64_t>(&params[i]))
            code = sqlite3_bind_int64(statement, index, *n);
        else if (const auto* s = std::get_if<std::string>(&params[i]))
            code = sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else {
            const ByteView bytes = std::get<Blob>(params[i]).bytes;
            code = sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        }
        if (code != SQLITE_OK) Fail(code, "cannot bind a value");
    }
    std::vector<Row> rows;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            // Reset before throwing so the cached statement is not left mid-run.
            sqlite3_reset(statement);
            Fail(code, "statement failed");
        }
        const int n = sqlite3_column_count(statement);
        std::vector<std::optional<std::string>> columns(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) continue;
            // Reading every type as a blob gives numbers in text form, which Row::Int parses;
            // zero-length values may give null data.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
            columns[static_cast<std::size_t>(c)] = std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
        }
        rows.emplace_back(std::move(columns));
    }
    // Reset ends the statement, and clearing drops the uncopied pointers to params before they go
    // away.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rows;
}

void SqliteDatabase::ExecScript(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code != SQLITE_OK) Fail(code, "cannot run the schema script");
}

void SqliteDatabase::Begin() { ExecScript("BEGIN IMMEDIATE"); }
void SqliteDatabase::Commit() { ExecScript("COMMIT"); }
void SqliteDatabase::Rollback() {
    // Autocommit on means no transaction is open (already committed or rolled back by SQLite), so
    // there is nothing to roll back.
    if (!sqlite3_get_autocommit(db_.get())) ExecScript("ROLLBACK");
}

}  // namespace corvane::archive
