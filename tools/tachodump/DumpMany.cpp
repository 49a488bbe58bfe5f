/*
 * Turns command-line inputs into a file list and runs a dump callback over it on a pool of
 * threads, printing results strictly in input order. Workers take indices under one mutex, dump
 * without it and park finished reports by index. A worker that finds no print in progress prints
 * every report next in line, and a window keeps workers from running far ahead of printing.
 */
#include "DumpMany.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace tachodump {

namespace fs = std::filesystem;

std::vector<InputPath> ExpandInputs(const std::vector<std::string>& inputs) {
    std::vector<InputPath> files;
    for (const std::string& input : inputs) {
        std::error_code error;
        // Anything that is not a readable directory, including a missing path, stays as given, so
        // that reading it later reports the error.
        if (!fs::is_directory(input, error)) {
            files.push_back({input});
            continue;
        }
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(input, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // Names starting with a dot are passed over, and a hidden folder is not entered at
            // all.
            if (it->path().filename().string().starts_with(".")) {
                if (it->is_directory(error)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error)) found.push_back(it->path().string());
        }
        // A folder without files, or one that cannot be read, is reported
        // as itself: "is a directory" or the system's reason.
        if (found.empty()) {
            files.push_back({input});
            continue;
        }
        // Sorted so that a folder's files come out in the same order whatever order the file
        // system lists them.
        std::sort(found.begin(), found.end());
        for (std::string& file : found) files.push_back({std::move(file), true});
    }
    return files;
}

void DumpInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t, FileReport&)>& dump,
                 const std::function<void(const FileReport&)>& print) {
    // Threads are clamped to between 1 and count: 16 threads for 3 files gives 3, and 0 gives 1.
    threads = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, count)));
    // With 4 threads the window is 16: a worker starts a file index only while it is below printed
    // + 16.
    const std::size_t window = 4 * static_cast<std::size_t>(threads);
    std::vector<std::optional<FileReport>> parked(count);
    std::vector<FileReport> spare;  // printed reports, their memory kept for the next files
    std::mutex mutex;
    std::condition_variable printedMore;
    std::size_t next = 0, printed = 0;
    bool printing = false;

    auto work = [&] {
        FileReport report;
        std::unique_lock lock(mutex);
        for (;;) {
            // Keep ahead of the printing by a bounded number of files.
            printedMore.wait(lock, [&] { return next >= count || next < printed + window; });
            if (next >= count) return;
            const std::size_t index = next++;
            lock.unlock();
            report.out.clear();
            report.err.clear();
            report.status = 0;
            report.invalidSignature = false;
            report.skipped = false;
            dump(index, report);
            lock.lock();
            parked[index] = std::move(report);
            // The printing flag lets one thread print with the mutex released while others keep
            // parking reports.
            if (!printing) {
                // Print every report that is next in order; others park theirs meanwhile.
                printing = true;
                while (printed < count && parked[printed]) {
                    FileReport ready = std::move(*parked[printed]);
                    parked[printed].reset();
                    lock.unlock();
                    print(ready);
                    lock.lock();
                    ++printed;
                    spare.push_back(std::move(ready));
                }
                printing = false;
                printedMore.notify_all();
            }
            report = FileReport{};
            if (!spare.empty()) {
                report = std::move(spare.back());
                spare.pop_back();
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is the last worker, so only threads - 1 are started.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& thread : pool) thread.join();
}

}  // namespace tachodump
