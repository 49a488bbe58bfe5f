// Reads parse the whole file each time, so a lookup in a registry of a
// realistic size must stay in the microseconds.
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegistryStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace corvane::platform;

// Keys and values of the size a station keeps (a few KB), or `values` per key.
RegDocument MakeDocument(int keys, int values) {
    // Keys are named Key0, Key1 and so on, and the value kinds cycle by v % 3: Value0 is a path
    // string, Value1 the dword 1, Value2 forty bytes of 2, Value3 a string again.
    RegDocument doc;
    for (int k = 0; k < keys; ++k) {
        RegKey& key = doc.Obtain("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Key" + std::to_string(k));
        for (int v = 0; v < values; ++v) {
            const std::string name = "Value" + std::to_string(v);
            switch (v % 3) {
                case 0: key.Set(name, std::string("/home/user/tacho/output/folder/") + name); break;
                case 1: key.Set(name, static_cast<std::uint32_t>(v)); break;
                default: key.Set(name, std::vector<std::uint8_t>(40, static_cast<std::uint8_t>(v))); break;
            }
        }
    }
    return doc;
}

void BM_Parse(benchmark::State& state) {
    // The text is formatted once, outside the timed loop, so only parsing is measured; the
    // argument is values per key over four keys.
    const std::string text = FormatRegFile(MakeDocument(4, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRegFile(text, "bench.reg"));
    }
    // Bytes are iterations times the file size, so the report shows throughput; file_bytes records
    // the size each argument produced.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Parse)->Arg(10)->Arg(100)->Arg(1000);

class BenchFile {
public:
    // The folder is named by the process id so that parallel runs do not share it; the destructor
    // removes it with everything inside.
    BenchFile() : path_(std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~BenchFile() { std::filesystem::remove_all(path_); }
    std::filesystem::path File() const { return path_ / "registry.reg"; }

private:
    std::filesystem::path path_;
};

void BM_StoreGet(benchmark::State& state) {
    BenchFile dir;
    RegistryStore store(dir.File());
    // The store gets 4 keys of 10 values before timing starts. Key3 Value9 is the last value of
    // the last key, and a string since 9 % 3 is 0.
    for (const auto& key : MakeDocument(4, 10).keys) {
        for (const auto& e : key.values) store.Set(key.path, e.name, e.value);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetString("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Key3", "Value9"));
    }
}
BENCHMARK(BM_StoreGet);

void BM_StoreSet(benchmark::State& state) {
    BenchFile dir;
    RegistryStore store(dir.File());
    std::uint32_t n = 0;
    // The counter makes each iteration store a different dword.
    for (auto _ : state) {
        store.SetDword("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane", "DWTage", n++);
    }
}
BENCHMARK(BM_StoreSet)->Unit(benchmark::kMicrosecond);

}  // namespace
