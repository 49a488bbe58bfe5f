// corvane-download: the VU download engine without the dialog, for depots
// and scripts. Prints every produced .dlc and .ddd path on its own line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CleanTempFolder.h"
#include "ConvertRawFiles.h"
#include "Engine.h"
#include "RunOutcome.h"
#include "handoff/DataHandoff.h"
#include "hook/ArchiveDownload.h"
#include "log/CWLog.h"
#include "platform/clock/ScaledClock.h"
#include "platform/paths/Folders.h"
#include "platform/ports/CComPortProperties.h"
#include "platform/process/StopSignals.h"
#include "port/SerialPort.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane::engine;

// Printed by --help. The listed exit codes must stay in step with the kExit constants returned
// below and with RunExitCode.
constexpr const char* kUsage = R"(usage: corvane-download --port PORT --out DIR [--flags HEX] [--days N|complete|last]
                        [--baud RATE] [--temp DIR] [--wait] [--quiet | --progress=plain] [-v]
       corvane-download --list-ports
       corvane-download --help | --version

Downloads a vehicle unit (VU) over a serial cable: containers (.dlc) go to
DIR, download files (.ddd) to DIR/EU; each path is printed on its own line,
followed by a tab and "incomplete: missing ..." when blocks are missing.
No file replaces another: a second download of the same vehicle in the same
minute gets the next number (NAME_2.dlc with EU/NAME_2.ddd), and a download
with missing blocks carries "_incomplete" in its name.

  --port PORT        a name under /dev (ttyUSB0) or a path
  --out DIR          the output folder
  --flags HEX        blocks to fetch (default 1F): 1 overview, 2 activities,
                     4 events and faults, 8 detailed speed, 10 technical data,
                     20 driver card, 3FC00 special data, 40000 with 168 h speed
  --days N|complete|last
                     activity days: the last N, every day (default), or the
                     days since the last download
  --baud RATE        highest download rate (default 115200)
  --temp DIR         folder for the transfer files (default: a private one)
  --wait             wait until a VU answers on the port (cable plugged in,
                     ignition on), then download it; Ctrl-C ends the wait
  --quiet            no progress on standard error
  --progress=plain   progress as one line per step (for log files)
  --archive[=DB]     file the download into the archive too (DB: a SQLite file
                     or postgresql:// URI; default the settings' archive)
  -v                 the engine's log on standard error
  --list-ports       the serial ports the system knows, with their adapter,
                     and whether the station offers them ("offered")

Environment:
  CORVANE_EXTRA_PORTS  more ports, "path=description;path=description;...",
                       offered whatever the description (a simulator's
                       pseudo-terminal, an adapter the filter does not know)
  CORVANE_CLOCK_SPEEDUP  run the engine's waits N times faster (tests only)

Exit codes:
  0   every requested block fetched and filed
  1   some blocks failed; the rest is filed
  2   the port could not be opened (the reason is printed)
  3   no port given
  4   the VU did not answer: nothing was fetched
  5   files could not be written
  7   filed, but the archive did not take the download (the files stay)
  64  bad command line
  130 interrupted (SIGINT, SIGTERM, SIGHUP); complete parts are filed. A
      second signal waits for that; a third ends at once (128 + signal)
      after removing the private temporary folder
)";

// Bar rewrites one terminal line, Plain prints a line per step, and None prints nothing.
enum class ProgressMode { Bar, Plain, None };
// Returned only when everything was filed but the archive refused the download.
constexpr int kExitNotArchived = 7;

struct Options {
    // The defaults are flags 0x1F, days -1 (every day), no port and 115200 baud. Parse maps
    // "complete" to -1 and "last" to -2.
    DownloadChoice choice{0x1F, -1, {}, 115200};
    fs::path out, temp;
    bool verbose = false;
    bool wait = false;
    // The outer optional records whether --archive was given; the inner one holds the database,
    // empty meaning the settings' default.
    std::optional<std::optional<std::string>> archive;  // --archive, with its DB when given
    // A bar when standard error is a terminal, otherwise silent unless --progress=plain is given.
    ProgressMode progress = ::isatty(STDERR_FILENO) ? ProgressMode::Bar : ProgressMode::None;
};

// Exits directly, so it can end the program from inside Parse's value lambda and its catch block.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "corvane-download: " << problem << "\n(corvane-download --help shows the usage)\n";
    std::exit(kExitUsage);
}

int ListPorts() {
    // Without a port list the exit is kExitNoPort.
    const auto found = corvane::platform::SearchPorts();
    if (!found) {
        std::cerr << "corvane-download: the system cannot list serial ports\n";
        return kExitNoPort;
    }
    // Every found port is listed. The filter with AnyAdapterSetting() only decides which ports
    // carry the offered mark.
    const auto offered = corvane::platform::FilterPorts(*found, corvane::platform::AnyAdapterSetting());
    for (const auto& port : *found) {
        const bool isOffered = std::find(offered.begin(), offered.end(), port.portName) != offered.end();
        std::cout << PosixSerialPort::DevicePath(port.portName) << "\t"
                  << (port.description.empty() ? "(unknown adapter)" : port.description)
                  << (isOffered ? "\toffered" : "") << "\n";
    }
    return kExitAllFiled;
}

// The standard download files into the archive; kExitNotArchived when it refused them.
int ArchiveFiled(const ConvertedFiles& files, const std::optional<std::string>& db) {
    // The outcome's text is printed whether or not the archive accepted the files.
    const auto outcome = corvane::archive::ArchiveDownload(corvane::archive::DownloadFilesOf(files.files), db);
    std::cerr << "corvane-download: " << outcome.text << "\n";
    return outcome.ok ? kExitAllFiled : kExitNotArchived;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i past the option's argument. A missing argument ends the program through
        // Usage.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        // std::stoi and std::stoul throw invalid_argument or out_of_range, both logic_error.
        // Either becomes one usage message naming the option.
        try {
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                std::exit(0);
            } else if (arg == "--version") {
                std::cout << "corvane-download " << CORVANE_VERSION << "\n";
                std::exit(0);
            } else if (arg == "--list-ports") std::exit(ListPorts());
            else if (arg == "--port") o.choice.port = value();
            else if (arg == "--flags") o.choice.flags = static_cast<std::uint32_t>(std::stoul(value(), nullptr, 16));
            else if (arg == "--days") {
                const std::string d = value();
                // "complete" and "last" become -1 and -2; any other text must parse as a number. 0
                // and values below -2 are refused.
                o.choice.days = d == "complete" ? -1 : d == "last" ? -2 : std::stoi(d);
                if (o.choice.days == 0 || o.choice.days < -2) Usage("--days takes N >= 1, complete or last");
            } else if (arg == "--baud") o.choice.baud = std::stoi(value());
            else if (arg == "--out") o.out = value();
            else if (arg == "--temp") o.temp = value();
            else if (arg == "--wait") o.wait = true;
            else if (arg == "--quiet") o.progress = ProgressMode::None;
            else if (arg == "--progress=plain") o.progress = ProgressMode::Plain;
            else if (arg == "--archive" || arg.starts_with("--archive=")) o.archive = arg.size() > 10 ? std::optional(arg.substr(10)) : std::nullopt;
            else if (arg == "-v") o.verbose = true;
            else Usage("unknown argument " + arg);
        } catch (const std::logic_error&) {
            Usage("bad value for " + arg);
        }
    }
    // A missing port gets its own exit code and is checked before --out.
    if (o.choice.port.empty()) {
        std::cerr << "corvane-download: no port given (--port PORT; --list-ports shows the ports)\n";
        std::exit(kExitNoPort);
    }
    if (o.out.empty()) Usage("--out is required");
    // Flags of 0 would fetch nothing, so they are refused.
    if (o.choice.flags == 0) Usage("--flags selects nothing");
    return o;
}

// Serves the engine as both host and log sink. It hands over the parsed choice and folders, draws
// progress on standard error and collects the log.
class CliHost final : public EngineHost, public LogSink {
public:
    CliHost(const Options& options, fs::path temp) : options_(options), temp_(std::move(temp)) {}
    // Clears a bar still shown on the terminal.
    ~CliHost() override { EndProgressLine(); }

    DownloadChoice Choice() override { return options_.choice; }
    fs::path TempFolder() override { return temp_; }
    fs::path OutputFolder() override { return options_.out; }
    // The rate already appears in every progress line.
    void ShowBaudRate(int) override {}
    bool StopRequested() override { return corvane::platform::StopRequested(); }

    void ShowProgress(const Progress& p) override {
        if (options_.progress == ProgressMode::None) return;
        const auto now = std::chrono::steady_clock::now();
        // A step is a change of phase, TREP or day; a change in bytes or baud alone is not.
        const bool step = p.phase != last_.phase || p.trep != last_.trep || p.day != last_.day;
        // Plain prints only on a new step. Bar also redraws for byte counts, at most every 100 ms:
        // an update 40 ms after the last draw is skipped, and one at 120 ms is drawn.
        if (options_.progress == ProgressMode::Plain ? !step : !step && now - shown_ < std::chrono::milliseconds(100))
            return;
        last_ = p;
        shown_ = now;
        std::string line = PhaseName(p.phase);
        if (p.trep) line += " TREP " + std::to_string(p.trep);
        if (p.day) line += ", day " + DayText(p.day);
        line += ", " + std::to_string(p.bytes) + " bytes, " + std::to_string(p.baud) + " baud";
        if (options_.progress == ProgressMode::Plain) {
            std::cerr << line << "\n";
        } else {
            // The carriage return goes back to the line start, and ESC [K clears whatever a longer
            // previous line left.
            std::cerr << "\r" << line << "\x1b[K" << std::flush;
            barShown_ = true;
        }
    }

    void Deliver(std::string_view line) override {
        // With -v the bar is cleared first, so a log line does not run into it. The line goes to
        // log_ in every case.
        if (options_.verbose) {
            EndProgressLine();
            std::cerr << line << (line.ends_with('\n') ? "" : "\n");
        }
        log_.Append(line);
    }

    void EndProgressLine() {
        // Clears only a bar that is shown, then resets the flag, so calling it twice is harmless.
        if (barShown_) std::cerr << "\r\x1b[K" << std::flush;
        barShown_ = false;
    }

private:
    // The day is treated as seconds since the epoch and formatted in UTC: 86400 gives 1970-01-02.
    static std::string DayText(std::uint32_t day) {
        const std::time_t t = day;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
        return text;
    }

    const Options& options_;
    fs::path temp_;
    CWLog log_;
    // Starts zeroed, so the first progress with a non-zero phase, TREP or day counts as a step.
    Progress last_{};
    std::chrono::steady_clock::time_point shown_{};
    bool barShown_ = false;
};

void PrintFile(const Engine& engine, const fs::path& file, const fs::path& raw) {
    // An empty path means that kind of file was not produced from this raw file.
    if (file.empty()) return;
    std::cout << file.string();
    // The tab keeps the path as the first field, so scripts can cut the line at it.
    if (const auto missing = MissingBlocks(engine, raw)) std::cout << "\tincomplete: missing " << BlockNames(missing, Language::English);
    std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Installed before parsing, so a stop during --wait or the download is seen by StopRequested.
    corvane::platform::InstallStopSignals();
    const Options options = Parse(argc, argv);

    // The port first: a port that cannot be had is reported at once. It
    // stays held, exclusively, until the end.
    PosixSerialPort port;
    const std::string device = PosixSerialPort::DevicePath(options.choice.port);
    // Opened at 9600 baud, no parity, whatever --baud says. The chosen rate reaches the engine
    // through the host's Choice.
    if (port.Open(device, 9600, Parity::None) != kOpenOk) {
        std::cerr << "corvane-download: cannot open port " << device << ": " << PortOpenErrorText(port.LastError())
                  << "\n";
        return kExitPortNotOpened;
    }
    std::error_code ec;
    // EU is created together with its parent. Each folder is then probed for writing, stopping at
    // the first error, so a creation failure is reported without probing.
    fs::create_directories(options.out / "EU", ec);
    for (const fs::path& folder : {options.out, options.out / "EU"})
        if (!ec) ec = corvane::platform::ProbeFolderWritable(folder.string());
    if (ec) {
        // The parent of out/EU is the output folder itself, so the message names it.
        std::cerr << "corvane-download: cannot write to " << (options.out / "EU").parent_path() << ": " << ec.message()
                  << "\n";
        return kExitFilesNotWritten;
    }
    // A private temporary folder unless one was given: the TREP files are removed afterwards.
    fs::path temp = options.temp;
    const bool ownTemp = temp.empty();
    if (ownTemp) {
        // mkdtemp fills in the XXXXXX in place, hence the mutable string.
        std::string pattern = (fs::temp_directory_path() / "corvane-download.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("corvane-download: mkdtemp");
            return kExitFilesNotWritten;
        }
        temp = pattern;
        // It may hold a driver card's data: even a forced end removes it.
        corvane::platform::RemoveOnForcedExit(temp);
    }
    // Creates a folder given with --temp; a private folder already exists.
    fs::create_directories(temp, ec);

    // The clock, which CORVANE_CLOCK_SPEEDUP can speed up, is shared by the engine and the wait
    // loop below.
    const auto clock = corvane::platform::ClockFromEnvironment();
    CliHost host(options, temp);
    // host is passed twice, once as the engine host and once as the log sink.
    Engine engine(port, *clock, host, host);
    bool waitEnded = false;  // stopped while no VU answered
    if (options.wait) {
        if (options.progress != ProgressMode::None)
            std::cerr << "corvane-download: waiting for a VU on " << device << " (Ctrl-C ends)\n";
        while (!engine.VuAnswers() && !(waitEnded = corvane::platform::StopRequested())) clock->Sleep(1000);
    }
    // When the wait was stopped no download runs. The exit code then comes from waitEnded, not
    // from result.
    const int result = waitEnded ? -1 : engine.loadTreps();
    // The port is released and the bar cleared before any file path is printed on standard output.
    port.Close();
    host.EndProgressLine();

    std::vector<fs::path> raws;
    // Only raw files the engine actually wrote are converted.
    for (const auto& raw : engine.RawFiles())
        if (raw.written) raws.push_back(raw.path);
    const ConvertedFiles files = ConvertRawFiles(raws, corvane::handoff::DataHandoff);
    // All .dlc paths are printed before all .ddd paths. Each is marked by the blocks its raw file
    // misses.
    for (const auto& f : files.files) PrintFile(engine, f.dlc, f.raw);
    for (const auto& f : files.files) PrintFile(engine, f.ddd, f.raw);

    // CleanTempFolder runs for a --temp folder too. A private folder is then removed whole and
    // dropped from removal on a forced exit.
    CleanTempFolder(temp);
    if (ownTemp) {
        fs::remove_all(temp, ec);
        corvane::platform::RemoveOnForcedExit({});
    }

    for (const auto& error : files.errors) std::cerr << "corvane-download: " << error << "\n";
    // The missing blocks of all raw files are combined by bitwise or.
    std::uint32_t missing = 0;
    for (const auto& raw : engine.RawFiles()) missing |= raw.missing;
    int code = waitEnded ? kExitInterrupted : RunExitCode(engine, result, files);
    // The archive is tried only when everything was filed; a refusal turns 0 into
    // kExitNotArchived.
    if (options.archive && code == kExitAllFiled) code = ArchiveFiled(files, *options.archive);
    switch (code) {
        case kExitInterrupted: std::cerr << "corvane-download: interrupted; complete parts are filed\n"; break;
        case kExitFilesNotWritten:
            if (engine.WriteFailed()) std::cerr << "corvane-download: " << engine.WriteError() << "\n";
            break;
        case kExitVuSilent: std::cerr << "corvane-download: the VU did not answer on " << device << "\n"; break;
        default: break;
    }
    // When the VU was silent nothing was fetched, so no missing blocks are listed.
    if (missing && code != kExitVuSilent)
        std::cerr << "corvane-download: not fetched: " << BlockNames(missing, Language::English) << "\n";
    for (const auto& refusal : RefusalTexts(engine, Language::English)) std::cerr << "corvane-download: " << refusal << "\n";
    return code;
}
