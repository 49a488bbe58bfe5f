// Conversions per second of the time converter, and the cost of making one.
#include "converter/TimeConverter.h"
#include "oledate/OleDate.h"
#include "tzdata/TzdataSource.h"

#include <benchmark/benchmark.h>

namespace {

using namespace VYUtilities;

TzdataSource ForZone(const char* zone) {
    TzdataSettings settings;
    // Only the current zone is set; every other setting keeps its default.
    settings.current.tz = zone;
    return TzdataSource(settings);
}

// Every hour of 2025, so that both seasons and the transitions are visited.
template <typename Convert>
void Conversions(benchmark::State& state, const char* zone, Convert convert) {
    const TimeConverter converter(ForZone(zone));
    // OLE dates count days, so one hour is 1/24. n % 8760 steps through the 365 × 24 hours of 2025
    // and then starts over; for example, n = 8761 converts start + 1/24.
    const double start = OleFromParts({2025, 1, 1, 0, 0, 0});
    std::int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(converter, start + static_cast<double>(n % 8760) / 24.0));
        ++n;
    }
    // One item per conversion call, so the library reports conversions per second.
    state.SetItemsProcessed(n);
}

void ToLocal(benchmark::State& state, const char* zone) {
    Conversions(state, zone, [](const TimeConverter& c, double t) { return c.UniversalToLocalTime(t); });
}
void ToUtc(benchmark::State& state, const char* zone) {
    Conversions(state, zone, [](const TimeConverter& c, double t) { return c.LocalToUniversalTime(t); });
}
BENCHMARK_CAPTURE(ToLocal, berlin, "Europe/Berlin");
BENCHMARK_CAPTURE(ToLocal, sydney, "Australia/Sydney");
BENCHMARK_CAPTURE(ToUtc, berlin, "Europe/Berlin");

void BuildList(benchmark::State& state) {
    const TzdataSource source = ForZone("Europe/Berlin");
    // Each iteration builds a new converter from the same source, so the time measured is the
    // construction cost.
    for (auto _ : state) benchmark::DoNotOptimize(TimeConverter(source).MaxIndex());
}
BENCHMARK(BuildList)->Unit(benchmark::kMillisecond);

void ReadTzdata(benchmark::State& state) {
    // Each iteration builds a default source and reads its zone name.
    for (auto _ : state) benchmark::DoNotOptimize(TzdataSource().CurrentZoneName());
}
BENCHMARK(ReadTzdata)->Unit(benchmark::kMillisecond);

}  // namespace
