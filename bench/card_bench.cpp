// Card files decoded per second and MB/s, with and without signature checks,
// beside the RSA floor; a batch of card files on several threads;
// containers (encrypted, with a card or a 90-day VU payload) read and written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "CardSynth.h"
#include "RsaFloor.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "bridge/Convert.h"
#include "card/Card.h"
#include "container/Container.h"
#include "values/SignatureChecks.h"

namespace {

using namespace tachosynth;

// The registry is a function-local static, built on the first call and kept until the process
// exits, so every benchmark here shares one instance; each benchmark calls this before its first
// decode so the registry already exists when timing starts.
const ScopedTestRegistry& Registry() {
    static const ScopedTestRegistry registry;
    return registry;
}

// Synthesized once with default options on first use and then shared by BM_CardDecode and, through
// Source, by both container benchmarks.
const Bytes& DriverCardFile() {
    static const Bytes file = CardSynth(TestPki::Builtin(), CardSynthOptions{}).File();
    return file;
}

const Bytes& VuDownload() {
    // The lambda runs once: a 90-day download without manufacturer blocks, kept for every later
    // call.
    static const Bytes download = [] {
        VuSynthOptions o;
        o.days = 90;
        o.manufacturerBlocks = false;
        return VuSynth(TestPki::Builtin(), o).Download(false);
    }();
    return download;
}

// The library turns the byte total into MB/s. For example, 200 iterations of a 30,000-byte file
// give 6,000,000 bytes over the measured time; files/s divides the iteration count by that same
// time.
void Throughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arg: 1 with signature checks, 0 without.
void BM_CardDecode(benchmark::State& state) {
    Registry();
    // The checks object lives for the whole function, so the flag covers every decode in the loop.
    VYTachoData::SignatureChecks checks(state.range(0) != 0);
    const Bytes& file = DriverCardFile();
    for (auto _ : state) {
        // A new Card in each pass, so each iteration times one full decode into an empty object.
        VYTachoData::Card card;
        card.setValue(file);
        benchmark::DoNotOptimize(card.DriverCard());
    }
    Throughput(state, file.size());
    // Runs after the timed loop: the synthesizer is rebuilt only to count the EFs that carry a
    // signature, and that count plus 2 goes to the RSA floor report.
    const CardSynth synth(TestPki::Builtin(), CardSynthOptions{});
    const auto signedEFs = std::count_if(synth.EFs().begin(), synth.EFs().end(),
                                         [](const CardSynth::EF& ef) { return !ef.signature.empty(); });
    corvane_bench::ReportRsaFloor(state, static_cast<std::size_t>(signedEFs) + 2);
}
BENCHMARK(BM_CardDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1,000 signed driver card files (of 50 different drivers) decoded on Arg
// threads, each taking the next file; wall-clock time, and the CPU time of
// the whole process per batch (all threads).
void BM_CardBatch(benchmark::State& state) {
    Registry();
    // Each batch decodes 1,000 files cycled over the 50 drivers (i % 50), so each driver appears
    // 20 times per batch.
    constexpr std::size_t kFiles = 1000;
    // Static, so the 50 files (seeds 1 to 50) are built once and reused by both thread counts.
    static const std::vector<Bytes> drivers = [] {
        std::vector<Bytes> files;
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            CardSynthOptions o;
            o.seed = seed;
            files.push_back(CardSynth(TestPki::Builtin(), o).File());
        }
        return files;
    }();
    const auto threads = static_cast<std::size_t>(state.range(0));
    // CLOCK_PROCESS_CPUTIME_ID sums the CPU time of all threads of the process, including the
    // workers that the library's own timing does not see.
    const auto processSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    // Read before the loop, so the difference covers every batch, thread start and join included.
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        // Reset per batch. Each worker claims the next index with an atomic increment, so every
        // index from 0 to 999 is decoded exactly once, and each thread stops after its first claim
        // that reaches 1,000.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (std::size_t t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i; (i = next++) < kFiles;) {
                    VYTachoData::Card card;
                    card.setValue(drivers[i % drivers.size()]);
                    benchmark::DoNotOptimize(card.DriverCard());
                }
            });
        // Every thread is joined before the batch ends, because the workers hold references to
        // next, which goes out of scope at the end of the iteration.
        for (auto& thread : pool) thread.join();
    }
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
    // Process CPU per batch. For example, 4 batches using 2.0 s of CPU in all give 500 ms.
    state.counters["process_cpu_ms"] = (processSeconds() - cpuStart) * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CardBatch)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(std::max(2u, std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

Bytes MakeContainer(const Bytes& source) {
    VYBridge::Convert convert;
    convert.setSaveType(1);
    convert.setContainerEncrypt(1);
    convert.setFile(source);
    return convert.File();
}

// Arg: 0 card payload, 1 VU payload.
const Bytes& Source(std::int64_t kind) { return kind ? VuDownload() : DriverCardFile(); }

void BM_ContainerWrite(benchmark::State& state) {
    Registry();
    const Bytes& source = Source(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(MakeContainer(source));
    // Throughput counts the source payload, not the container that is written.
    Throughput(state, source.size());
}
BENCHMARK(BM_ContainerWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ContainerRead(benchmark::State& state) {
    Registry();
    VYTachoData::SignatureChecks off(false);
    // The container is built once, outside the timed loop, with signature checks held off during
    // the reads.
    const Bytes container = MakeContainer(Source(state.range(0)));
    for (auto _ : state) {
        VYTachoData::Container c;
        c.setFile(container);
        benchmark::DoNotOptimize(c.VYInfo());
    }
    // Here throughput counts the container's bytes, not the payload's.
    Throughput(state, container.size());
}
BENCHMARK(BM_ContainerRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
