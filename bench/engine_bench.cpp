// A simulated first-generation download of 28 days at 115200 baud against
// the vu-simulator program: the time it takes against the least the line
// and the engine's waits allow, and the engine's CPU time per megabyte.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Engine.h"
#include "SimulatorProcess.h"
#include "platform/clock/ScaledClock.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

// Adds up the engine's waits (every sleep but 1 ms polls), and counts the
// times the engine's thread went to sleep waiting for the line: the 1 ms
// sleeps of a polling receive loop, or its waits on the port.
class WaitCountingClock final : public platform::Clock {
public:
    explicit WaitCountingClock(platform::Clock& inner) : inner_(inner) {}
    std::uint64_t TickCount() override { return inner_.TickCount(); }
    void Sleep(std::uint32_t ms) override {
        if (ms > 1) waited += ms;
        else ++lineWaits;
        inner_.Sleep(ms);
    }
    bool WaitFor(std::uint32_t ms, const ReadyWait& ready) override {
        ++lineWaits;
        return inner_.WaitFor(ms, ready);
    }
    std::uint64_t waited = 0;
    std::uint64_t lineWaits = 0;

private:
    platform::Clock& inner_;
};

class Host final : public engine::EngineHost, public engine::LogSink {
public:
    Host(fs::path root, std::string port) : root_(std::move(root)), port_(std::move(port)) {}
    engine::DownloadChoice Choice() override { return {0x1F, -1, port_, 115200}; }
    fs::path TempFolder() override { return root_ / "temp"; }
    fs::path OutputFolder() override { return root_ / "out"; }
    void ShowBaudRate(int) override {}
    void Deliver(std::string_view) override {}

private:
    fs::path root_;
    std::string port_;
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Seconds the VU's answers need on the line: 11 bits a byte (start, 8 data,
// even parity, stop) at the rate each went at. The pseudo-terminal carries
// the engine's requests at once, so only the answers take line time.
double LineSeconds(const fs::path& transcript) {
    std::ifstream in(transcript);
    double seconds = 0;
    std::regex frame("^<((?: [0-9A-F]{2})+) @([0-9]+)$");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, frame)) seconds += (m[1].length() / 3.0) * 11.0 / std::stod(m[2]);
    }
    return seconds;
}

void BM_SimulatedDownload28Days(benchmark::State& state) {
    const unsigned speedup = static_cast<unsigned>(state.range(0));
    const fs::path root = fs::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(root);
        fs::create_directories(root / "temp");
        fs::create_directories(root / "out");
        vusim::testing::SimulatorProcess vu(root / "sim.out", {"--gen", "1", "--days", "28", "--no-card",
                                                               "--transcript", (root / "transcript").string()});
        Host host(root, vu.Path());
        platform::ScaledClock scaled(speedup);
        WaitCountingClock clock(scaled);
        engine::PosixSerialPort port;
        engine::Engine engine(port, clock, host, host);

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const int result = engine.loadTreps();
        const double cpu = CpuSeconds() - cpuStart;
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        port.Close();
        if (result != 0) state.SkipWithError("the download failed");

        std::uintmax_t bytes = 0;
        for (const auto& f : fs::directory_iterator(root / "out")) bytes += fs::file_size(f.path());
        const double least = LineSeconds(root / "transcript") + static_cast<double>(clock.waited) / 1000.0 / speedup;
        state.SetIterationTime(total);
        state.counters["seconds"] = total;
        state.counters["least_seconds"] = least;
        state.counters["overhead_ratio"] = total / least;
        state.counters["cpu_ms_per_MB"] = cpu * 1000.0 / (static_cast<double>(bytes) / 1e6);
        state.counters["download_kB"] = static_cast<double>(bytes) / 1e3;
        state.counters["line_waits"] = static_cast<double>(clock.lineWaits);
    }
    fs::remove_all(root);
}
// Arg: how much faster the engine's waits run than the wall clock (1 = real time).
BENCHMARK(BM_SimulatedDownload28Days)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
