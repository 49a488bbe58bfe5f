/*
 * Declares the archive tool's command-line entry: the usage text listing its commands, their
 * options and the formats of DB and DATE, and Run, which takes the arguments after the program
 * name and returns the exit status documented beside it.
 */
#pragma once
// corvane-archive: the depot archive from the command line.
#include <string>
#include <vector>

namespace corvane::archivetool {

// Handed to AnswerStandardOption in main together with the version. Each command's options are
// indented under it, and the closing DB and DATE lines describe formats that the commands share.
inline constexpr const char* kUsage =
    "usage: corvane-archive COMMAND [--db DB] [--json] [OPTIONS]\n"
    "  import PATH... [--jobs N] [--test-root FILE]   import files and folders\n"
    "  due [--at DATE] [--within DAYS]                 last download and next due date of every card and VU\n"
    "  gaps                                            days no download covers, and days downloads disagree on\n"
    "  drivers | vehicles                              what the archive knows\n"
    "  files [--driver CARD] [--vehicle VIN] [--from DATE] [--to DATE]\n"
    "  export (--driver CARD | --vehicle VIN) --from DATE --to DATE DIR\n"
    "                                                  the original files, byte-exact, with SHA256SUMS\n"
    "  report --driver CARD [--from DATE] [--to DATE] [--format text|csv|json|html] [--tz ZONE] [-o FILE]\n"
    "  prune --older-than DURATION [--dry-run]         remove downloads older than 12m, 2y, 400d, ...\n"
    "  DB: a SQLite file, or a postgresql:// URI (postgresql:// alone: the PG* environment variables);\n"
    "      default the setting ArchiveDatabase, else ArchivePath, else ~/.local/share/corvane/archive.db\n"
    "  DATE: YYYY-MM-DD (UTC)\n";

// Exit status: 0 done, 1 done with rejected files, 2 usage or database error.
int Run(const std::vector<std::string>& args);

}  // namespace corvane::archivetool
