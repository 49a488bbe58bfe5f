// Downloading generated cards (a first-generation driver card, a
// second-generation workshop card) through a real pcscd,
// vsmartcard's virtual reader and the simulated card, against what went over
// the contacts: with the command and response sizes (and T=1 block framing),
// the time a real reader needs at the card's default and highest rates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CardDownload.h"
#include "CardInReader.h"
#include "CardSynth.h"
#include "CardSynthG2.h"

namespace {

namespace fs = std::filesystem;

// T=1: a block per command and per answer, each with 3 prologue bytes and an
// LRC; a character is 11 elementary time units (12 with the guard time of
// T=0), an etu 1/baud seconds at the standard clock.
double WireSeconds(const cardreader::TransferCount& c, double baud) {
    const double characters = static_cast<double>(c.bytesSent + c.bytesReceived) + 8.0 * static_cast<double>(c.commands);
    return characters * 11.0 / baud;
}

// Downloads the card file, played by the simulated card, as often as the
// benchmark asks.
void ReadCard(benchmark::State& state, const tachosynth::Bytes& card) {
    const fs::path file = fs::temp_directory_path() / ("cardreader-bench-" + std::to_string(getpid()));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    {
        cardreader::test::CardInReader inserted(file);
        cardreader::PcscContext pcsc;
        const std::string reader = pcsc.WaitForCard("", std::chrono::seconds(5));
        cardreader::TransferCount count;
        for (auto _ : state) {
            cardreader::PcscCard connection = pcsc.Connect(reader);
            benchmark::DoNotOptimize(cardreader::DownloadCard(connection));
            count = connection.Count();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * card.size()));
        state.counters["card_bytes"] = static_cast<double>(card.size());
        state.counters["apdus"] = static_cast<double>(count.commands);
        state.counters["bytes_sent"] = static_cast<double>(count.bytesSent);
        state.counters["bytes_received"] = static_cast<double>(count.bytesReceived);
        state.counters["real_s_9600baud"] = WireSeconds(count, 9600);
        state.counters["real_s_115200baud"] = WireSeconds(count, 115200);
    }
    fs::remove(file);
}

void BM_ReadDriverCard(benchmark::State& state) { ReadCard(state, tachosynth::CardSynth(tachosynth::TestPki::Builtin(), {}).File()); }

// Both applications of a second-generation workshop card: its 45,394-byte
// calibration EF read past offset 32,767 with READ BINARY of the odd INS.
void BM_ReadWorkshopCardG2(benchmark::State& state) {
    tachosynth::CardSynthG2Options o;
    o.card.kind = tachosynth::CardKind::Workshop;
    ReadCard(state, tachosynth::CardSynthG2(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o).File());
}

// The work happens in pcscd and the simulator: wall-clock time is what counts.
BENCHMARK(BM_ReadDriverCard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWorkshopCardG2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Without a reader: again, under a private pcscd with the virtual reader.
    if (!cardreader::test::CardInReader::ReaderAvailable()) {
        std::vector<char*> args{const_cast<char*>(CORVANE_WITH_CARD_READER), const_cast<char*>("--no-card"),
                                const_cast<char*>("--")};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        setenv("CARD_SIMULATOR", CORVANE_CARD_SIMULATOR, 0);
        execv(args[0], args.data());
        perror("cardreader_bench: cannot start with-card-reader");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
