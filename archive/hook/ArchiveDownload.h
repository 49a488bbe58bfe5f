#pragma once
// Filing a finished download into the archive, for the station and
// corvane-download: the archive the settings name (ArchiveDatabase, else
// ArchivePath, else the default SQLite file of a fresh install) or the one
// given. Never throws: a failure comes back as text for the user and the
// log, and the download's files stay where they are either way.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::archive {

struct ArchiveOutcome {
    bool ok = false;
    std::string text;  // "Archived 1 new file(s) in ..." or why not
};

ArchiveOutcome ArchiveDownload(const std::vector<std::filesystem::path>& files, const std::optional<std::string>& db = std::nullopt);

// The standard download files (member ddd) of a run's converted files.
template <class Converted>
std::vector<std::filesystem::path> DownloadFilesOf(const Converted& converted) {
    std::vector<std::filesystem::path> files;
    for (const auto& f : converted)
        if (!f.ddd.empty()) files.push_back(f.ddd);
    return files;
}

}  // namespace corvane::archive
