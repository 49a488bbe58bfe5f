/*
 * Decides which archive a command uses and opens it. ChosenDatabase tries the explicit option
 * first. Next comes the ArchiveDatabase setting, always PostgreSQL and refused when it carries a
 * password, then the ArchivePath setting, then a default SQLite path. OpenDatabase builds the
 * matching backend and migrates its schema before handing it out.
 */
#include "db/OpenDatabase.h"

#include <cstdlib>

#include "db/Migrations.h"
#include "db/PostgresDatabase.h"
#include "db/SqliteDatabase.h"
#include "platform/registry/RegistryStore.h"

namespace corvane::archive {

std::string DefaultSqlitePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when absolute; otherwise HOME is used, or the current directory
    // when HOME is unset.
    if (data && *data == '/') return std::string(data) + "/corvane/archive.db";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/corvane/archive.db";
}

DatabaseChoice ChoiceOf(const std::string& db) { return {IsPostgresUri(db), db}; }

DatabaseChoice ChosenDatabase(const std::optional<std::string>& option) {
    if (option) return ChoiceOf(*option);
    const auto settings = platform::RegistryStore::Default();
    // An empty setting counts as unset.
    if (auto conninfo = settings.GetString(kSettingsKey, "ArchiveDatabase"); conninfo && !conninfo->empty()) {
        RefusePasswordIn(*conninfo, "the setting ArchiveDatabase");
        return {true, *conninfo};
    }
    if (auto path = settings.GetString(kSettingsKey, "ArchivePath"); path && !path->empty()) return {false, *path};
    return {false, DefaultSqlitePath()};
}

std::unique_ptr<Database> OpenDatabase(const DatabaseChoice& choice) {
    std::unique_ptr<Database> db;
    if (choice.postgres)
        db = std::make_unique<PostgresDatabase>(choice.target);
    else
        db = std::make_unique<SqliteDatabase>(choice.target, kBusyTimeout);
    // Migrating before return means every caller sees the current schema; on failure the exception
    // frees db.
    Migrate(*db);
    return db;
}

}  // namespace corvane::archive
