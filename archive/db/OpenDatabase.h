#pragma once
// Which archive a command means: --db (a SQLite file path or a
// postgresql:// URI), else the setting ArchiveDatabase (a libpq connection
// string), else the setting ArchivePath (SQLite), else the default SQLite
// file ${XDG_DATA_HOME:-~/.local/share}/corvane/archive.db.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "db/Database.h"

namespace corvane::archive {

inline constexpr std::string_view kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane";
inline constexpr std::chrono::milliseconds kBusyTimeout{30000};

struct DatabaseChoice {
    bool postgres = false;
    std::string target;  // SQLite file path, or libpq connection string / URI
};

std::string DefaultSqlitePath();
// What --db names: a postgresql:// URI or a file path.
DatabaseChoice ChoiceOf(const std::string& db);
// The archive named by the option, the settings or the default.
DatabaseChoice ChosenDatabase(const std::optional<std::string>& option);
// Opens it and brings its schema up to date. DatabaseError on failure.
std::unique_ptr<Database> OpenDatabase(const DatabaseChoice& choice);

}  // namespace corvane::archive
