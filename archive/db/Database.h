#pragma once
// One small interface over the two SQL databases the archive runs on:
// SQLite (the C API) and PostgreSQL (libpq). Statements are written once
// with $1, $2, ... placeholders and every value travels as a bound
// parameter; SQL text never holds outside input.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "values/Bytes.h"

namespace corvane::archive {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

// Anything the database refused or could not do; the text is for the user.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Blob {
    ByteView bytes;
};
using Param = std::variant<std::nullptr_t, std::int64_t, std::string, Blob>;
using Params = std::vector<Param>;

// One result row; columns by position.
class Row {
public:
    explicit Row(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
    bool Null(std::size_t i) const { return !columns_.at(i); }
    std::int64_t Int(std::size_t i) const;
    std::string Text(std::size_t i) const { return columns_.at(i).value_or(""); }
    // A blob column as its bytes (the backends hand them over raw).
    Bytes Blob(std::size_t i) const;
    std::size_t Size() const { return columns_.size(); }

private:
    std::vector<std::optional<std::string>> columns_;
};

enum class Dialect { Sqlite, Postgres };

class Database {
public:
    virtual ~Database() = default;
    virtual Dialect Kind() const = 0;
    // A statement with parameters; its rows.
    virtual std::vector<Row> Query(const std::string& sql, const Params& params = {}) = 0;
    void Exec(const std::string& sql, const Params& params = {}) { Query(sql, params); }
    // Several statements without parameters (schema migrations).
    virtual void ExecScript(const std::string& sql) = 0;
    // A write transaction: SQLite takes the write lock at once (waiting
    // up to its busy timeout), so two writers never meet half-way.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Serialises writers of one subject (PostgreSQL: a transaction-level
    // advisory lock; SQLite has a single writer anyway).
    virtual void LockSubject(const std::string& subject) = 0;
    // What the user is told the database is ("/path/archive.db", "PostgreSQL database corvane on /tmp/...").
    virtual std::string Describe() const = 0;
};

// Commits on Commit(), rolls back when left otherwise.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
    ~Transaction() {
        if (!done_) try { db_.Rollback(); } catch (...) {}
    }
    void Commit() {
        db_.Commit();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace corvane::archive
