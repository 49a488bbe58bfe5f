// Reports per second from decoded download files: a driver card holding a
// year of days (decode, timeline, checks, HTML and CSV), and a folder of
// 100 driver cards merged into one report.
#include <sstream>

#include <benchmark/benchmark.h>

#include "CardSynth.h"
#include "input/FileInput.h"
#include "report/Writers.h"

namespace {

using namespace corvane::analysis;
using namespace tachosynth;

// Keeps the number of day records the synthesizer produced beside the file bytes, so days/s needs
// no decode to count them.
struct CardFile {
    Bytes data;
    std::size_t days;
};

// A card whose activity buffer holds a year of day records.
CardFile YearCard(std::uint32_t seed) {
    CardSynthOptions o;
    o.seed = seed;
    o.wrap = false;
    o.activityStructureLength = 24400;  // about 365 synthetic days
    const CardSynth card(TestPki::Builtin(), o);
    // The day count comes from the same synthesizer that produced the file, so the counter matches
    // the generated data.
    return {card.File(), card.ActivityDays().size()};
}

// Built once and shared by BuildReport and WriteReport across all benchmarks.
const LocalZone& Zone() {
    static const LocalZone zone("Europe/Berlin");
    return zone;
}

// Each iteration times the whole path: every file is read into one TimelineSet under the names
// card0, card1, and so on, the set is finished, a report is built and written to memory. The
// output size is returned so the result depends on all of that work.
std::size_t Generate(const std::vector<CardFile>& files, ReportFormat format) {
    TimelineSet set;
    for (std::size_t i = 0; i < files.size(); ++i) ReadDownload(files[i].data, "card" + std::to_string(i), set);
    const Report report = BuildReport(set.Finish(), Zone(), {});
    std::ostringstream out;
    WriteReport(format, report, Zone(), out);
    return out.str().size();
}

void Report(benchmark::State& state, const std::vector<CardFile>& files, ReportFormat format) {
    // Days are summed once outside timing. For example, one 365-day card over 10 iterations counts
    // 3,650 days against the measured time.
    std::size_t days = 0;
    for (const auto& f : files) days += f.days;
    for (auto _ : state) benchmark::DoNotOptimize(Generate(files, format));
    state.counters["days/s"] = benchmark::Counter(static_cast<double>(state.iterations() * days), benchmark::Counter::kIsRate);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * files.size()), benchmark::Counter::kIsRate);
    state.counters["days"] = static_cast<double>(days);
}

const std::vector<CardFile>& OneYear() {
    static const std::vector<CardFile> files{YearCard(1)};
    return files;
}

// Built once on first use. These cards keep the synthesizer's defaults apart from the seed, unlike
// the one-year card, which sets wrap and the activity length.
const std::vector<CardFile>& HundredFiles() {
    static const std::vector<CardFile> files = [] {
        std::vector<CardFile> f;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            CardSynthOptions o;
            o.seed = seed;
            const CardSynth card(TestPki::Builtin(), o);
            f.push_back({card.File(), card.ActivityDays().size()});
        }
        return f;
    }();
    return files;
}

void BM_YearOfOneDriverHtml(benchmark::State& state) { Report(state, OneYear(), ReportFormat::Html); }
void BM_YearOfOneDriverCsv(benchmark::State& state) { Report(state, OneYear(), ReportFormat::Csv); }
void BM_HundredCardsHtml(benchmark::State& state) { Report(state, HundredFiles(), ReportFormat::Html); }

BENCHMARK(BM_YearOfOneDriverHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOfOneDriverCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredCardsHtml)->Unit(benchmark::kMillisecond);

}  // namespace
