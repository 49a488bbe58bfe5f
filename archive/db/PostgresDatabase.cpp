/*
 * Runs the archive on PostgreSQL through one libpq connection. The constructor connects, silences
 * notices and lowers message verbosity. Query prepares each distinct SQL text once under a
 * generated name cached in statements_. It then sends integers and strings as text and blobs as
 * binary, and returns rows with bytea columns unescaped to raw bytes. ExecScript runs
 * unparameterised text. inTransaction_ is set by Begin and cleared by Commit or Rollback, so
 * Rollback is a no-op outside a transaction. Fail turns libpq's last error into DatabaseError.
 */
#include "db/PostgresDatabase.h"

#include <libpq-fe.h>

namespace corvane::archive {

namespace {

// PostgreSQL's type OID for bytea, used to spot binary columns in results.
constexpr Oid kByteaOid = 17;

struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

// Strips trailing newlines and spaces from a libpq message; null gives an empty string.
std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// Only these two URI prefixes count; key=value connection strings are not recognised here.
bool IsPostgresUri(const std::string& text) { return text.starts_with("postgresql://") || text.starts_with("postgres://"); }

void RefusePasswordIn(const std::string& conninfo, const std::string& where) {
    char* error = nullptr;
    // libpq's own parser is used, so both URI and key=value forms are checked; its error text is
    // freed with PQfreemem.
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        const std::string why = FirstLine(error);
        PQfreemem(error);
        throw DatabaseError(where + ": not a PostgreSQL connection string: " + why);
    }
    bool password = false;
    // The option array ends at an entry with a null keyword; only a non-empty password value
    // counts.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val && *o->val) password = true;
    PQconninfoFree(options);
    if (password)
        throw DatabaseError(where + " holds a password: keep it in ~/.pgpass (or PGPASSFILE) instead, never in the settings");
}

void PostgresDatabase::Closer::operator()(pg_conn* connection) const { PQfinish(connection); }

PostgresDatabase::PostgresDatabase(const std::string& conninfo) {
    // "postgresql://" alone: libpq reads host, port, user and database from PG*.
    connection_.reset(PQconnectdb(conninfo.c_str()));
    if (!connection_) throw DatabaseError("PostgreSQL: out of memory");
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw DatabaseError("cannot connect to the PostgreSQL archive: " + FirstLine(PQerrorMessage(connection_.get())));
    // Notices (e.g. "relation already exists, skipping") are not for the user.
    PQsetNoticeProcessor(connection_.get(), [](void*, const char*) {}, nullptr);
    // Needs the working connection; the server then sends only warnings and worse.
    ExecScript("SET client_min_messages = warning");
}

PostgresDatabase::~PostgresDatabase() = default;

std::string PostgresDatabase::Describe() const {
    // PQhost may be null, which gives e.g. "PostgreSQL database corvane on :5432".
    const char* host = PQhost(connection_.get());
    return std::string("PostgreSQL database ") + PQdb(connection_.get()) + " on " + (host ? host : "") + ":" +
           PQport(connection_.get());
}

void PostgresDatabase::Fail(const std::string& doing) const {
    std::string why = FirstLine(PQerrorMessage(connection_.get()));
    // A bad status after a failure means the connection itself is gone, not just the statement.
    if (PQstatus(connection_.get()) == CONNECTION_BAD) why = "the connection to the server was lost: " + why;
    throw DatabaseError("PostgreSQL archive: " + doing + ": " + why);
}

std::vector<Row> PostgresDatabase::Query(const std::string& sql, const Params& params) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        // Names s0, s1, … are unique on this connection because entries are never removed.
        const std::string name = "s" + std::to_string(statements_.size());
        // No parameter types are given, so the server infers them from the statement.
        Result prepared(PQprepare(connection_.get(), name.c_str(), sql.c_str(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) Fail("cannot prepare a statement");
        it = statements_.emplace(sql, name).first;
    }
    // texts keeps integer strings alive until PQexecPrepared. A null alternative leaves its value
    // pointer null, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*n);
            values[i] = texts[i].c_str();
        } else if (const auto* s = std::get_if<std::string>(&params[i])) {
            values[i] = s->c_str();
        } else if (const auto* b = std::get_if<Blob>(&params[i])) {
            values[i] = reinterpret_cast<const char*>(b->bytes.data());
            // An empty view may have null data, which libpq would read as NULL, so "" stands in
            // with length 0.
            if (!values[i]) values[i] = "";
            lengths[i] = static_cast<int>(b->bytes.size());
            formats[i] = 1;
        }
    }
    // The last argument asks for text results; binary columns therefore arrive escaped and are
    // decoded below.
    Result result(PQexecPrepared(connection_.get(), it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Fail("statement failed");
    std::vector<Row> rows;
    const int n = PQntuples(result.get()), columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        std::vector<std::optional<std::string>> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c)) continue;
            const char* text = PQgetvalue(result.get(), r, c);
            // Decoding bytea to raw bytes matches what the SQLite backend returns for blobs.
            if (PQftype(result.get(), c) == kByteaOid) {
                std::size_t length = 0;
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
                if (!bytes) throw DatabaseError("PostgreSQL archive: out of memory");
                row[static_cast<std::size_t>(c)] = std::string(reinterpret_cast<const char*>(bytes), length);
                PQfreemem(bytes);
            } else {
                // The length comes from libpq rather than strlen, so embedded zero bytes are kept.
                row[static_cast<std::size_t>(c)] = std::string(text, static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
            }
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

void PostgresDatabase::ExecScript(const std::string& sql) {
    Result result(PQexec(connection_.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("cannot run the schema script");
}

void PostgresDatabase::Begin() {
    ExecScript("BEGIN");
    inTransaction_ = true;
}
void PostgresDatabase::Commit() {
    // The flag is cleared before COMMIT, so if COMMIT throws a later Rollback (e.g. from
    // Transaction's destructor) does nothing.
    inTransaction_ = false;
    ExecScript("COMMIT");
}
void PostgresDatabase::Rollback() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    ExecScript("ROLLBACK");
}

void PostgresDatabase::LockSubject(const std::string& subject) {
    // hashtext maps the subject to a lock key; the lock is released when the transaction ends.
    // Subjects whose hashes collide also wait for each other.
    Exec("SELECT pg_advisory_xact_lock(hashtext($1))", {subject});
}

}  // namespace corvane::archive
