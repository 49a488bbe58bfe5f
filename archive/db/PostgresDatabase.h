#pragma once
// The archive in a PostgreSQL database, through libpq: one connection,
// statements prepared once and run with bound parameters.
#include <map>
#include <memory>
#include <string>

#include "db/Database.h"

struct pg_conn;

namespace corvane::archive {

class PostgresDatabase final : public Database {
public:
    // conninfo: a libpq connection string or postgresql:// URI; empty or
    // "postgresql://" alone takes everything from the PG* environment
    // variables. DatabaseError with libpq's reason when the server is
    // down or refuses the login.
    explicit PostgresDatabase(const std::string& conninfo);
    ~PostgresDatabase() override;

    Dialect Kind() const override { return Dialect::Postgres; }
    std::vector<Row> Query(const std::string& sql, const Params& params) override;
    void ExecScript(const std::string& sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockSubject(const std::string& subject) override;
    std::string Describe() const override;

private:
    struct Closer {
        void operator()(pg_conn* connection) const;
    };
    [[noreturn]] void Fail(const std::string& doing) const;

    std::unique_ptr<pg_conn, Closer> connection_;
    std::map<std::string, std::string, std::less<>> statements_;  // SQL -> prepared statement name
    bool inTransaction_ = false;
};

// True when text names a PostgreSQL database rather than a SQLite file.
bool IsPostgresUri(const std::string& text);
// Throws DatabaseError when conninfo carries a password: passwords belong
// in ~/.pgpass or the PGPASSWORD/PGPASSFILE variables, not in our settings.
void RefusePasswordIn(const std::string& conninfo, const std::string& where);

}  // namespace corvane::archive
