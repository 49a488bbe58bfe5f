#pragma once
// Importing files and folders: decoded on all cores, written one file per
// transaction in input order, then the touched subjects rebuilt.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "db/Database.h"

namespace corvane::archive {

struct ImportOptions {
    unsigned jobs = 0;        // 0: all cores
    std::string source;       // empty: "host:/path" of each file
    bool progress = false;    // a progress line on standard error
};

struct ImportResult {
    std::size_t added = 0, duplicates = 0, rejected = 0, skipped = 0;
    std::vector<std::string> sha256;  // of the files added or already there, in input order
};

// rejected(path, reason) is called once per file that is a tachograph
// file but could not be read; other files are skipped. Database errors
// end the import with DatabaseError (files stored so far stay).
ImportResult ImportPaths(Database& db, const std::vector<std::string>& paths, const ImportOptions& options,
                         const std::function<void(const std::string&, const std::string&)>& rejected);

}  // namespace corvane::archive
