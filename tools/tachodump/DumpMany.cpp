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

std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        std::error_code error;
        if (!fs::is_directory(input, error)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(input, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().filename().string().starts_with(".")) {
                if (it->is_directory(error)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error)) found.push_back(it->path().string());
        }
        // A folder without files, or one that cannot be read, is reported
        // as itself: "is a directory" or the system's reason.
        if (found.empty()) found.push_back(input);
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

void DumpInOrder(const std::vector<std::string>& files, unsigned threads,
                 const std::function<FileReport(const std::string&)>& dump,
                 const std::function<void(const FileReport&)>& print) {
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    const std::size_t window = 4 * static_cast<std::size_t>(threads);
    std::vector<std::optional<FileReport>> reports(files.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0, printed = 0;

    auto work = [&] {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex);
                // Keep ahead of the printing by a bounded number of files.
                changed.wait(lock, [&] { return next >= files.size() || next < printed + window; });
                if (next >= files.size()) return;
                index = next++;
            }
            FileReport report = dump(files[index]);
            {
                std::lock_guard lock(mutex);
                reports[index] = std::move(report);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileReport report;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return reports[i].has_value(); });
            report = std::move(*reports[i]);
            reports[i].reset();
        }
        print(report);
        {
            std::lock_guard lock(mutex);
            printed = i + 1;
        }
        changed.notify_all();
    }
    for (auto& thread : pool) thread.join();
}

}  // namespace tachodump
