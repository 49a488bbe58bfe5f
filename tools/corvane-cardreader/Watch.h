#pragma once
// corvane-cardreader --watch: reads every card put into the watched readers,
// each in a run of the program of its own (a card or reader that stops
// answering ends that run, not the watch), files it, optionally hands the
// file to the archive, and prints one line per card on standard output.
#include <optional>
#include <string>

namespace cardreader {

struct WatchOptions {
    std::string reader;              // empty: every reader
    std::string out;                 // folder of the download files
    int commandTimeout = 20;         // seconds, passed on to each run
    bool archive = false;
    std::string database;            // --archive=DB; empty: the archive's default
};

// Until SIGINT, SIGTERM or SIGHUP: 0 then. Raises CardError when PC/SC
// cannot be watched at all.
int Watch(const WatchOptions& options);

// Runs "corvane-archive import [--db DB] FILE" and waits for it: nothing when
// it succeeded, else what went wrong.
std::optional<std::string> ArchiveFile(const std::string& file, const std::string& database);

}  // namespace cardreader
