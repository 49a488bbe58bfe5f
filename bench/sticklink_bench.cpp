// Throughput of _writeFileToFlash and _readFileOnFlashToBuffer against the
// simulated stick (simulated time, so this measures the library's and the
// simulator's own work), and the bytes on the wire beyond the payload.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/LibraryLoader.h"

namespace {
namespace fs = std::filesystem;
using sticklink::testing::LoadedStickLink;

class Folder {
public:
    // mkdtemp replaces the XXXXXX with a unique name and creates the folder, and a failure throws.
    // The destructor removes the whole tree, including the flash folder and the trace.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "sticklink-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~Folder() { fs::remove_all(path_); }
    // Returns a string rather than a path, so folder / "flash" + "/BENCH.BIN" is plain string
    // concatenation.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string randomData(std::size_t size) {
    // The fixed seed 7 gives the same bytes on every run and in both directions; each char keeps
    // the low 8 bits of a 32-bit draw.
    std::mt19937 random(7);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(random());
    return data;
}

std::map<std::string, std::string> simulator(const Folder& folder, const std::string& trace = "") {
    return {{"STICKLINK_DEVICE", "sim"}, {"STICKLINK_SIM_DIR", folder / "flash"}, {"STICKLINK_SIM_TRACE", trace}};
}

// Bytes on the wire in both directions, from the simulator's trace.
std::size_t wireBytes(const std::string& trace) {
    std::ifstream in(trace);
    std::size_t bytes = 0;
    // Each line is read as a time, an event and a device, then one hex token per byte. For
    // example, "0.1 write dev 01 02 03" adds 3. Lines with other events are skipped.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string time, event, device;
        fields >> time >> event >> device;
        if (event != "write" && event != "answer") continue;
        for (std::string b; fields >> b;) ++bytes;
    }
    return bytes;
}

enum class Direction { Write, Read };

void transferOnce(const LoadedStickLink& lib, Direction direction, const Folder& folder, std::vector<char>& buffer) {
    const int result = direction == Direction::Write
        ? lib->writeFileToFlash("BENCH.BIN", (folder / "local.bin").c_str())
        : lib->readFileOnFlashToBuffer("BENCH.BIN", buffer.data(), static_cast<unsigned>(buffer.size()));
    // A non-zero result throws, which ends the benchmark instead of timing failed transfers.
    if (result != 0) throw std::runtime_error("transfer failed: " + std::to_string(result));
}

void transfer(benchmark::State& state, Direction direction) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Folder folder;
    const std::string data = randomData(size);
    // Both local.bin and flash/BENCH.BIN hold the payload before any transfer, so each direction
    // finds its source. The temporary streams close, and so flush, at the end of each statement.
    std::ofstream(folder / "local.bin", std::ios::binary) << data;
    fs::create_directory(folder / "flash");
    std::ofstream(folder / "flash" + "/BENCH.BIN", std::ios::binary) << data;
    std::vector<char> buffer(size);

    double overhead = 0;
    {
        const LoadedStickLink traced(simulator(folder, folder / "trace"));
        transferOnce(traced, direction, folder, buffer);
        overhead = 100.0 * static_cast<double>(wireBytes(folder / "trace") - size) / static_cast<double>(size);
    }
    // The timed library is loaded without a trace.
    const LoadedStickLink lib(simulator(folder));
    for (auto _ : state) transferOnce(lib, direction, folder, buffer);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["framing_overhead_%"] = overhead;
}

void BM_writeFileToFlash(benchmark::State& state) { transfer(state, Direction::Write); }
void BM_readFileOnFlashToBuffer(benchmark::State& state) { transfer(state, Direction::Read); }

// Payloads of 64 KiB and 1 MiB.
BENCHMARK(BM_writeFileToFlash)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_readFileOnFlashToBuffer)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
