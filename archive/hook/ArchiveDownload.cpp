/*
 * Files a finished download's paths into the chosen archive with a single decoding job and turns
 * the outcome into one line of text. Every rejected file is collected into one message, and any
 * exception becomes a failed outcome that names the database if it was opened.
 */
#include "hook/ArchiveDownload.h"

#include "db/OpenDatabase.h"
#include "import/Importer.h"

namespace corvane::archive {

ArchiveOutcome ArchiveDownload(const std::vector<std::filesystem::path>& files, const std::optional<std::string>& db) {
    std::string where = "the archive";
    try {
        auto database = OpenDatabase(ChosenDatabase(db));
        where = database->Describe();
        std::vector<std::string> paths;
        for (const auto& file : files) paths.push_back(file.string());
        std::string rejected;
        ImportOptions options;
        options.jobs = 1;
        const ImportResult result = ImportPaths(*database, paths, options, [&](const std::string& file, const std::string& why) {
            rejected += (rejected.empty() ? "" : "; ") + file + ": " + why;
        });
        // One rejected file fails the whole outcome, even if other files were added.
        if (!rejected.empty()) return {false, "The archive " + where + " refused " + rejected};
        return {true, "Archived " + std::to_string(result.added) + " new file(s) in " + where +
                          (result.duplicates ? " (" + std::to_string(result.duplicates) + " already there)" : "")};
    } catch (const std::exception& e) {
        return {false, "The download could not be archived in " + where + ": " + e.what()};
    }
}

}  // namespace corvane::archive
