#include "import/Importer.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

#include "DumpMany.h"
#include "InputFile.h"
#include "index/FileFacts.h"
#include "store/Store.h"

namespace corvane::archive {

namespace {

struct Decoded {
    std::optional<FileFacts> facts;
    std::string error;  // rejected: why
    bool skipped = false;
};

Decoded DecodeFile(const std::string& path) {
    Decoded d;
    try {
        // An empty file (an archive's own journal, say) is no tachograph file either.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0) {
            d.skipped = true;
            return d;
        }
        Bytes data = tachodump::ReadInput(path, tachodump::kDefaultMaxSize);
        if (!LooksLikeTachographFile(data)) {
            d.skipped = true;
            return d;
        }
        d.facts = ReadFacts(std::move(data), path);
    } catch (const std::exception& e) {
        d.error = e.what();
    }
    return d;
}

}  // namespace

ImportResult ImportPaths(Database& db, const std::vector<std::string>& paths, const ImportOptions& options,
                         const std::function<void(const std::string&, const std::string&)>& rejected) {
    // What a killed import left stale is rebuilt first.
    RefreshStale(db);
    const std::vector<tachodump::InputPath> files = tachodump::ExpandInputs(paths);
    const unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    ImportResult result;
    std::size_t done = 0;
    // The decoding threads hand their results over in input order; the
    // database is written from this thread only. The per-file reports carry
    // only an index: the decoded facts wait in `decoded`.
    std::vector<std::optional<Decoded>> decoded(files.size());
    std::mutex slots;
    std::size_t next = 0;
    std::exception_ptr failure;
    tachodump::DumpInOrder(
        files.size(), jobs,
        [&](std::size_t index, tachodump::FileReport& report) {
            Decoded d = DecodeFile(files[index].path);
            report.out = files[index].path;
            std::lock_guard lock(slots);
            decoded[index] = std::move(d);
        },
        [&](const tachodump::FileReport& report) {
            std::optional<Decoded> d;
            {
                std::lock_guard lock(slots);
                d = std::move(decoded[next]);
                decoded[next++].reset();
            }
            const std::string& file = report.out;
            // After a database error nothing more is written; the error ends the import below.
            if (failure) return;
            if (d->skipped) {
                ++result.skipped;
            } else if (!d->facts) {
                ++result.rejected;
                rejected(file, d->error);
            } else {
                try {
                    const auto stored = StoreDownload(db, *d->facts, options.source.empty() ? SourceOf(file) : options.source,
                                                      static_cast<std::int64_t>(std::time(nullptr)));
                    ++(stored == StoreResult::Added ? result.added : result.duplicates);
                    result.sha256.push_back(d->facts->sha256);
                } catch (...) {
                    failure = std::current_exception();
                    return;
                }
            }
            if (options.progress)
                std::fprintf(stderr, "\rImporting: %zu of %zu files (%zu new, %zu rejected)", ++done, files.size(), result.added,
                             result.rejected);
        });
    if (options.progress) std::fputs("\n", stderr);
    if (failure) std::rethrow_exception(failure);
    RefreshStale(db);
    return result;
}

}  // namespace corvane::archive
