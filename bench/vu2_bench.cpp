// Second-generation VU downloads (version 2, 365 days): decoding alone,
// decoding and checking every block's signature, reading every field as
// tachodump does, and the floor the signatures set: one ECDSA verification
// per block. Reports MB/s as bytes_per_second.
#include <benchmark/benchmark.h>

#include <memory>

#include "TestRegistry.h"
#include "Vu2Synth.h"
#include "records/RecordVisitor.h"
#include "vu2/VuValidation.h"

namespace {

using VYTachoData::Bytes;
namespace Gen2 = VYTachoData::Gen2;

const std::shared_ptr<const Bytes>& Download() {
    static const auto data = [] {
        tachosynth::VuSynthOptions o;
        o.days = 365;
        o.cardInsertions = 4;
        o.activityChanges = 60;
        o.places = 4;
        o.speedBlocks = 1440;  // the last 24 hours, one block a minute
        return std::make_shared<const Bytes>(
            tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, 2).Download());
    }();
    return data;
}

void Report(benchmark::State& state, std::size_t blocks) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Download()->size()));
    state.counters["size_kB"] = static_cast<double>(Download()->size()) / 1000.0;
    state.counters["blocks"] = static_cast<double>(blocks);
}

// Argument 1: every block's signature checked under the test root.
void DecodeVu2(benchmark::State& state) {
    const tachosynth::ScopedTestRegistry registry;
    std::size_t blocks = 0;
    for (auto _ : state) {
        const Gen2::VuDownload d = Gen2::VuDownload::Decode(Download());
        blocks = d.Blocks().size();
        if (state.range(0)) {
            const auto lines = Gen2::Validate(d);
            if (!lines.front().result.valid) state.SkipWithError("signature not valid");
            benchmark::DoNotOptimize(lines.data());
        }
    }
    Report(state, blocks);
}
BENCHMARK(DecodeVu2)->ArgName("signatures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The signature checks alone on 1 or 2 threads: the chain once, then one
// ECDSA verification per block spread over the threads.
void ValidateVu2(benchmark::State& state) {
    const tachosynth::ScopedTestRegistry registry;
    const Gen2::VuDownload d = Gen2::VuDownload::Decode(Download());
    for (auto _ : state) {
        const auto lines = Gen2::Validate(d, static_cast<unsigned>(state.range(0)));
        if (!lines.back().result.valid) state.SkipWithError("signature not valid");
        benchmark::DoNotOptimize(lines.data());
    }
    Report(state, d.Blocks().size());
}
BENCHMARK(ValidateVu2)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every field of every record read and formatted, in a sink.
class Sink : public VYTachoData::records::RecordVisitor {
public:
    std::size_t n = 0;
    void Begin(std::string_view) override {}
    void End() override {}
    void BeginList(std::string_view) override {}
    void EndList() override {}
    void Text(std::string_view, std::string_view v) override { n += v.size(); }
    void Number(std::string_view, std::int64_t v) override { n += static_cast<std::size_t>(v); }
    void Code(std::string_view, std::int64_t, std::string_view t) override { n += t.size(); }
    void Null(std::string_view) override {}
};

void DecodeAndReadEveryField(benchmark::State& state) {
    std::size_t blocks = 0;
    for (auto _ : state) {
        const Gen2::VuDownload d = Gen2::VuDownload::Decode(Download());
        Sink sink;
        for (const auto& block : d.Blocks())
            for (const auto& array : block.Arrays()) VYTachoData::records::VisitRecordArray(sink, array, "EN");
        benchmark::DoNotOptimize(sink.n);
        blocks = d.Blocks().size();
    }
    Report(state, blocks);
}
BENCHMARK(DecodeAndReadEveryField)->Unit(benchmark::kMillisecond);

// The verifications alone: one ECDSA check per block of the download, over
// the same bytes, without decoding or certificate chains.
void EcdsaFloor(benchmark::State& state) {
    const Gen2::VuDownload d = Gen2::VuDownload::Decode(Download());
    const auto& certificate = tachosynth::EccTestPki::Builtin().EquipmentCertificate(tachosynth::Equipment::Vu);
    for (auto _ : state)
        for (const auto& block : d.Blocks())
            benchmark::DoNotOptimize(
                VYTachoData::VerifyGen2Signature(certificate, block.SignedBytes(d.Data()), block.Signature()));
    Report(state, d.Blocks().size());
}
BENCHMARK(EcdsaFloor)->Unit(benchmark::kMillisecond);

}  // namespace
