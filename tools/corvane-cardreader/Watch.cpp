/*
 * Implements watch mode. A ReaderWatch delivers reader and card events, and each inserted card is
 * read by starting this same executable as a child process. Its output and errors are captured in
 * a private scratch folder. The child's last output line names the download file, which is read
 * back, summarised and, if asked, passed to a corvane-archive import child. A background thread
 * turns a stop signal into a cancel of the watch, while the main loop kills a running child. The
 * loop returns 0 only on the Stopped event.
 */
#include "Watch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>
#include <thread>

#include "CardError.h"
#include "CardSummary.h"
#include "ReaderWatch.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/Folders.h"
#include "platform/process/Process.h"
#include "platform/process/StopSignals.h"

namespace cardreader {
namespace {

namespace fs = std::filesystem;
using corvane::platform::ProcessResult;

// Keeps the last line holding anything other than spaces and carriage returns, so a trailing blank
// line does not hide the message. A file that cannot be opened gives an empty string.
std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \r") != std::string::npos) last = line;
    return last;
}

// Strips only trailing line ends; any other whitespace stays part of the path.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// A private folder for the runs' output, removed at the end.
class ScratchFolder {
public:
    // The pattern is joined to TempFolder() without a separator. mkdtemp replaces the XXXXXX in
    // place, hence the writable string.
    ScratchFolder() {
        std::string name = corvane::platform::TempFolder() + "corvane-watch.XXXXXX";
        if (!::mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "cannot create " + name);
        path_ = name;
    }
    // Removal errors are ignored, so the destructor never throws.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Ends the watch on a stop signal: SCardCancel wakes the waiting watch.
class StopWatcher {
public:
    // The thread starts in the initializer list. ending_ is declared before thread_, so it is
    // initialised before Run first reads it.
    explicit StopWatcher(ReaderWatch& watch) : thread_([this, &watch] { Run(watch); }) {}
    // Setting ending_ before join lets Run leave its loop within one poll period of 200 ms, or 100
    // ms while a stop is pending.
    ~StopWatcher() {
        ending_ = true;
        thread_.join();
    }

private:
    // Stops again and again until the watch has ended: a cancel that comes
    // just before the watch begins to wait would be lost.
    void Run(ReaderWatch& watch) {
        while (!ending_) {
            if (corvane::platform::StopRequested()) {
                watch.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            // Waits up to 200 ms for the stop signal's descriptor to become readable, so a signal
            // is noticed promptly without busy waiting.
            pollfd signal{corvane::platform::StopSignalFd(), POLLIN, 0};
            ::poll(&signal, 1, 200);
        }
    }

    std::atomic<bool> ending_{false};
    std::thread thread_;
};

class Watcher {
public:
    // Keeps the running executable's path so each card is read by a fresh run of the same program.
    // o_ is a reference, so the options must outlive the Watcher.
    explicit Watcher(const WatchOptions& o) : o_(o), self_(fs::read_symlink("/proc/self/exe")) {}

    void CardIn(const std::string& reader) {
        // The same two capture files in the scratch folder serve every card, one card at a time.
        const fs::path out = scratch_.Path() / "out.txt", errors = scratch_.Path() / "errors.txt";
        corvane::platform::ProcessOptions options;
        options.stdoutFile = out;
        options.stderrFile = errors;
        // The card is already in the reader, hence --wait 0. The child gets the output folder and
        // the command timeout but not --archive; archiving is done here after the summary.
        auto run = corvane::platform::Process::Start({self_.string(), "--reader", reader, "--wait", "0", "--out", o_.out,
                                                      "--command-timeout", std::to_string(o_.commandTimeout)},
                                                     options);
        std::optional<ProcessResult> result;
        // Waiting in 200 ms slices lets a stop request break off a hung read instead of waiting
        // for the child's own command timeout.
        while (!result) {
            if (corvane::platform::StopRequested()) {
                // Ending: the run in progress is broken off. Its file appears
                // whole or not at all (written aside, then renamed).
                run.Kill(SIGTERM);
                run.Wait();
                return;
            }
            if (auto r = run.Wait(std::chrono::milliseconds(200)); r.outcome != ProcessResult::Outcome::TimedOut) result = r;
        }
        // On a signal or a non-zero exit, the reason is the child's last error line with its
        // program prefix removed. Failing that, it is the process error, and failing that, a fixed
        // text.
        if (result->outcome != ProcessResult::Outcome::Exited || result->exitCode != 0) {
            std::string why = LastLine(errors);
            if (constexpr std::string_view kName = "corvane-cardreader: "; why.starts_with(kName)) why.erase(0, kName.size());
            if (why.empty()) why = result->error.empty() ? "the reading ended without a message" : result->error;
            Print(reader + ": card not read: " + why);
            return;
        }
        // On success the child prints the written file's path as its last standard output line.
        const std::string file = Trimmed(LastLine(out));
        std::string data;
        if (const int error = corvane::platform::ReadWholeFile(file, data)) {
            Print(reader + ": " + file + ": " + std::strerror(error));
            return;
        }
        std::string line =
            reader + ": " + CardSummary({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}) + " -> " + file;
        // An archive failure is appended to the card's line rather than printed alone, and the
        // watch goes on.
        if (o_.archive)
            if (const auto failed = ArchiveFile(file, o_.database)) line += "; not archived: " + *failed;
        Print(line);
    }

private:
    // endl flushes, so each card's line appears at once even when standard output is a pipe.
    static void Print(const std::string& line) { std::cout << line << std::endl; }

    const WatchOptions& o_;
    const fs::path self_;
    ScratchFolder scratch_;
};

}  // namespace

// Standard output of the archive tool is discarded. Its errors go to a scratch folder that is
// removed on return, and only their last non-blank line is reported, after the exit status.
std::optional<std::string> ArchiveFile(const std::string& file, const std::string& database) {
    std::vector<std::string> argv{"corvane-archive", "import"};
    if (!database.empty()) argv.insert(argv.end(), {"--db", database});
    argv.push_back(file);
    ScratchFolder scratch;
    corvane::platform::ProcessOptions options;
    options.stderrFile = scratch.Path() / "errors.txt";
    options.stdoutFile = "/dev/null";
    const ProcessResult r = corvane::platform::RunProcess(argv, options);
    switch (r.outcome) {
        case ProcessResult::Outcome::Exited:
            if (r.exitCode == 0) return std::nullopt;
            return "corvane-archive ended with " + std::to_string(r.exitCode) +
                   (LastLine(options.stderrFile).empty() ? "" : ": " + LastLine(options.stderrFile));
        // exitCode is reported here as the number of the signal.
        case ProcessResult::Outcome::Signalled: return "corvane-archive ended by signal " + std::to_string(r.exitCode);
        // Any other outcome reports the process error text.
        default: return "corvane-archive could not be run: " + r.error;
    }
}

int Watch(const WatchOptions& o) {
    // Installed before StopWatcher and Watcher exist, so both see the same stop request.
    corvane::platform::InstallStopSignals();
    if (const auto error = corvane::platform::CreateFolderPath(o.out))
        throw std::system_error(error, "cannot create " + o.out);
    // Construction order matters. stopper holds a reference to watch and is destroyed before it,
    // so its thread is joined while the watch still exists.
    ReaderWatch watch(o.reader);
    StopWatcher stopper(watch);
    Watcher watcher(o);
    std::cerr << "corvane-cardreader: watching " << (o.reader.empty() ? "every card reader" : "\"" + o.reader + "\"")
              << std::endl;
    for (;;) {
        const ReaderEvent e = watch.Next();
        switch (e.kind) {
            case ReaderEvent::Kind::Stopped: return 0;
            case ReaderEvent::Kind::ReaderAdded: std::cerr << "reader \"" << e.reader << "\" ready" << std::endl; break;
            case ReaderEvent::Kind::ReaderGone: std::cerr << "reader \"" << e.reader << "\" gone" << std::endl; break;
            case ReaderEvent::Kind::CardRemoved: break;
            // CardIn blocks until the child run ends, so Next is not called while a card is being
            // read.
            case ReaderEvent::Kind::CardInserted: watcher.CardIn(e.reader); break;
        }
    }
}

}  // namespace cardreader
