// Vu::setValue on a 365-day synthetic download; the argument says whether
// signatures and certificates are checked (1) or not (0). Reports MB/s as
// bytes_per_second, the process's peak resident memory and the RSA floor:
// one verification per signed block and one per certificate.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "RsaFloor.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "values/SignatureChecks.h"
#include "vu/Vu.h"

namespace {

const tachosynth::Bytes& Download() {
    static const tachosynth::Bytes data = [] {
        tachosynth::VuSynthOptions o;
        o.days = 365;
        o.cardInsertions = 4;
        o.activityChanges = 60;
        o.places = 4;
        o.speedBlocks = 1440;  // the last 24 hours, one block a minute
        return tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(false);
    }();
    return data;
}

std::size_t Verifications(const VYTachoData::Vu& vu) {
    std::size_t blocks = vu.Activities() ? vu.Activities()->Count() : 0;
    for (bool present : {vu.Overview() != nullptr, vu.EventsAndFaults() != nullptr, vu.DetailedSpeed() != nullptr,
                         vu.TechnicalData() != nullptr, vu.VehicleSpeedHistogram() != nullptr,
                         vu.EngineSpeedHistogram() != nullptr, vu.D1D2Status() != nullptr})
        blocks += present ? 1 : 0;
    return blocks + 2;
}

void DecodeVu(benchmark::State& state) {
    const tachosynth::ScopedTestRegistry registry;
    const tachosynth::Bytes& data = Download();
    VYTachoData::SignatureChecks checks(state.range(0) != 0);
    for (auto _ : state) {
        VYTachoData::Vu vu;
        vu.setValue(data);
        benchmark::DoNotOptimize(vu.Activities()->Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["size_kB"] = static_cast<double>(data.size()) / 1000.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    VYTachoData::Vu vu;
    vu.setValue(data);
    corvane_bench::ReportRsaFloor(state, Verifications(vu));
}
BENCHMARK(DecodeVu)->ArgName("signatures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
