#pragma once
// The schema's versioned migrations (archive/migrations/NNN_*.sql, built
// into the program) and their application on open.
#include <string>
#include <vector>

#include "db/Database.h"

namespace corvane::archive {

struct Migration {
    int version;
    std::string name;
    std::string sql;  // with the {id} and {blob} placeholders
};

const std::vector<Migration>& Migrations();

// Applies every migration the database lacks, in one transaction, so that
// two programs opening a new archive at once create it once. DatabaseError
// when the archive was made by a newer version of the program.
void Migrate(Database& db);

}  // namespace corvane::archive
