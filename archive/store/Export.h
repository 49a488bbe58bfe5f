#pragma once
// Handing the original files to an inspector: byte-exact copies in a
// folder, with a manifest of their SHA-256 (sha256sum's format).
#include <filesystem>
#include <string>
#include <vector>

#include "store/Queries.h"

namespace corvane::archive {

struct ExportedFile {
    std::string name, sha256;
};

// Writes the downloads into dir (created if needed) and SHA256SUMS; never
// replaces a file there. Throws std::runtime_error naming what failed;
// a file whose stored bytes no longer match their SHA-256 fails too.
std::vector<ExportedFile> ExportDownloads(Database& db, const std::vector<DownloadRow>& downloads, const std::filesystem::path& dir);

// "C_20240315_1200_DF00000000000100_1a2b3c4d.ddd": kind, download time, subject, hash.
std::string ExportName(const DownloadRow& d);

}  // namespace corvane::archive
