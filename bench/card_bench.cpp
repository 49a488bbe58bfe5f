// Card files decoded per second and MB/s, with and without signature checks;
// containers (encrypted, with a card or a 90-day VU payload) read and written.
#include <benchmark/benchmark.h>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "bridge/Convert.h"
#include "card/Card.h"
#include "container/Container.h"
#include "values/SignatureChecks.h"

namespace {

using namespace tachosynth;

const ScopedTestRegistry& Registry() {
    static const ScopedTestRegistry registry;
    return registry;
}

const Bytes& DriverCardFile() {
    static const Bytes file = CardSynth(TestPki::Builtin(), CardSynthOptions{}).File();
    return file;
}

const Bytes& VuDownload() {
    static const Bytes download = [] {
        VuSynthOptions o;
        o.days = 90;
        o.manufacturerBlocks = false;
        return VuSynth(TestPki::Builtin(), o).Download(false);
    }();
    return download;
}

void Throughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arg: 1 with signature checks, 0 without.
void BM_CardDecode(benchmark::State& state) {
    Registry();
    VYTachoData::SignatureChecks checks(state.range(0) != 0);
    const Bytes& file = DriverCardFile();
    for (auto _ : state) {
        VYTachoData::Card card;
        card.setValue(file);
        benchmark::DoNotOptimize(card.DriverCard());
    }
    Throughput(state, file.size());
}
BENCHMARK(BM_CardDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    Throughput(state, source.size());
}
BENCHMARK(BM_ContainerWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ContainerRead(benchmark::State& state) {
    Registry();
    VYTachoData::SignatureChecks off(false);
    const Bytes container = MakeContainer(Source(state.range(0)));
    for (auto _ : state) {
        VYTachoData::Container c;
        c.setFile(container);
        benchmark::DoNotOptimize(c.VYInfo());
    }
    Throughput(state, container.size());
}
BENCHMARK(BM_ContainerRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
