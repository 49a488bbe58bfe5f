#pragma once
// Writing downloads into the archive: one transaction per file, so that a
// killed import leaves every file either fully in or not at all; then the
// subjects it touched are rebuilt from all their downloads.
#include <string>

#include "db/Database.h"
#include "index/FileFacts.h"

namespace corvane::archive {

enum class StoreResult { Added, Duplicate };

// source: where the file came from ("station:/path"). The derived tables of
// the subjects it speaks of are marked stale; RefreshStale rebuilds them.
StoreResult StoreDownload(Database& db, const FileFacts& facts, const std::string& source, std::int64_t now);

// Rebuilds day totals and findings of every stale subject from all its
// downloads (the analysis' merge rules decide, not import order); returns
// how many subjects were rebuilt.
std::size_t RefreshStale(Database& db);

// "host:/absolute/path" of a file imported here.
std::string SourceOf(const std::string& path);

}  // namespace corvane::archive
