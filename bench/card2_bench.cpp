// Driver card files with both applications decoded per second and MB/s,
// with and without signature checks (RSA for the first generation, ECDSA
// for the second); and the second application alone.
#include <benchmark/benchmark.h>

#include "CardSynthG2.h"
#include "TestRegistry.h"
#include "card/Card.h"
#include "values/SignatureChecks.h"

namespace {

using namespace tachosynth;

const ScopedTestRegistry& Registry() {
    static const ScopedTestRegistry registry;
    return registry;
}

// Arg 1: both applications; 0: the second generation only.
const Bytes& DriverCardFile(bool firstGeneration) {
    static const auto make = [](bool both) {
        CardSynthG2Options o;
        o.firstGeneration = both;
        return CardSynthG2(TestPki::Builtin(), EccTestPki::Builtin(), o).File();
    };
    static const Bytes withBoth = make(true), secondOnly = make(false);
    return firstGeneration ? withBoth : secondOnly;
}

// Args: signature checks (1 on, 0 off), applications (1 both, 0 second only).
void BM_CardG2Decode(benchmark::State& state) {
    Registry();
    VYTachoData::SignatureChecks checks(state.range(0) != 0);
    const Bytes& file = DriverCardFile(state.range(1) != 0);
    for (auto _ : state) {
        VYTachoData::Card card;
        card.setValue(file);
        benchmark::DoNotOptimize(card.TachographG2());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CardG2Decode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
