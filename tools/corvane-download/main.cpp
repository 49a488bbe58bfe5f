// corvane-download: the VU download engine without the dialog, for depots
// and scripts. Prints every produced .ddd and .dlc path on its own line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CleanTempFolder.h"
#include "ConvertRawFiles.h"
#include "Engine.h"
#include "handoff/DataHandoff.h"
#include "log/CWLog.h"
#include "log/LogLines.h"
#include "platform/clock/ScaledClock.h"
#include "port/SerialPort.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane::engine;

constexpr int kAllFetched = 0, kSomeFailed = 1, kNothingFetched = 2;

struct Options {
    DownloadChoice choice{0x1F, -1, {}, 115200};
    fs::path out, temp;
    bool verbose = false;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "corvane-download: " << problem << "\n"
              << "usage: corvane-download --port PORT [--flags HEX] [--days N|complete|last] [--baud RATE]\n"
              << "                        --out DIR [--temp DIR] [-v]\n";
    std::exit(kNothingFetched);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--port") o.choice.port = value();
            else if (arg == "--flags") o.choice.flags = static_cast<std::uint32_t>(std::stoul(value(), nullptr, 16));
            else if (arg == "--days") {
                const std::string d = value();
                o.choice.days = d == "complete" ? -1 : d == "last" ? -2 : std::stoi(d);
                if (o.choice.days == 0 || o.choice.days < -2) Usage("--days takes N >= 1, complete or last");
            } else if (arg == "--baud") o.choice.baud = std::stoi(value());
            else if (arg == "--out") o.out = value();
            else if (arg == "--temp") o.temp = value();
            else if (arg == "-v") o.verbose = true;
            else Usage("unknown argument " + arg);
        } catch (const std::logic_error&) {
            Usage("bad value for " + arg);
        }
    }
    if (o.choice.port.empty()) Usage("--port is required");
    if (o.out.empty()) Usage("--out is required");
    if (o.choice.flags == 0) Usage("--flags selects nothing");
    return o;
}

class CliHost final : public EngineHost, public LogSink {
public:
    CliHost(const Options& options, fs::path temp) : options_(options), temp_(std::move(temp)) {}

    DownloadChoice Choice() override { return options_.choice; }
    fs::path TempFolder() override { return temp_; }
    fs::path OutputFolder() override { return options_.out; }
    void ShowBaudRate(int) override {}

    void Deliver(std::string_view line) override {
        if (options_.verbose) std::cerr << line << (line.ends_with('\n') ? "" : "\n");
        log_.Append(line);
        if (auto raw = RawFileOfLine(line)) rawFiles.emplace_back(*raw);
    }

    std::vector<fs::path> rawFiles;

private:
    const Options& options_;
    fs::path temp_;
    CWLog log_;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::error_code ec;
    fs::create_directories(options.out / "EU", ec);
    if (ec) {
        std::cerr << "corvane-download: cannot create " << (options.out / "EU") << ": " << ec.message() << "\n";
        return kNothingFetched;
    }
    // A private temporary folder unless one was given: the TREP files are removed afterwards.
    fs::path temp = options.temp;
    const bool ownTemp = temp.empty();
    if (ownTemp) {
        std::string pattern = (fs::temp_directory_path() / "corvane-download.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("corvane-download: mkdtemp");
            return kNothingFetched;
        }
        temp = pattern;
    }
    fs::create_directories(temp, ec);

    PosixSerialPort port;
    const auto clock = corvane::platform::ClockFromEnvironment();
    CliHost host(options, temp);
    Engine engine(port, *clock, host, host);
    const int result = engine.loadTreps();
    port.Close();

    const ConvertedFiles files = ConvertRawFiles(host.rawFiles, corvane::handoff::DataHandoff);
    for (const auto& p : files.dlc) std::cout << p.string() << "\n";
    for (const auto& p : files.ddd) std::cout << p.string() << "\n";

    CleanTempFolder(temp);
    if (ownTemp) fs::remove_all(temp, ec);
    if (result == 0) return kAllFetched;
    return files.ddd.empty() && files.dlc.empty() ? kNothingFetched : kSomeFailed;
}
