#pragma once
// The archive in one SQLite file: WAL journal, so that readers never wait
// for the writer, and a bounded busy timeout, so that two writers wait for
// each other instead of failing with "database is locked".
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "db/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::archive {

class SqliteDatabase final : public Database {
public:
    // Opens or creates the file (and its folder). DatabaseError when it
    // cannot be opened or is no SQLite database.
    SqliteDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
    ~SqliteDatabase() override;

    Dialect Kind() const override { return Dialect::Sqlite; }
    std::vector<Row> Query(const std::string& sql, const Params& params) override;
    void ExecScript(const std::string& sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockSubject(const std::string&) override {}
    std::string Describe() const override { return file_.string(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    [[noreturn]] void Fail(int code, std::string_view doing) const;
    sqlite3_stmt* Prepared(const std::string& sql);

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, Closer> db_;
    // Statements are prepared once per connection and reused.
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Closer>, std::less<>> statements_;
};

}  // namespace corvane::archive
