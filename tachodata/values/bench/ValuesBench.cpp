// Decoding cost of the value types inside records, and their text forms.
#include <benchmark/benchmark.h>

#include <memory>

#include "values/Datef.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/TimeReal.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

Bytes Filled(std::size_t size) {
    Bytes raw(size);
    for (std::size_t i = 0; i < size; ++i) raw[i] = static_cast<std::uint8_t>('A' + i % 26);
    return raw;
}

// Holder name, card number, expiry date and a time, as a card insertion
// record of a VU download carries them: fresh objects per record.
void CardRecordFields(benchmark::State& state) {
    const Bytes raw = Filled(HolderName::kWidth + FullCardNumber::kWidth + Datef::kWidth + 4);
    const ByteView view = raw;
    for (auto _ : state) {
        auto holder = std::make_shared<HolderName>();
        auto card = std::make_shared<FullCardNumber>();
        auto expiry = std::make_shared<Datef>();
        auto insertion = std::make_shared<TimeReal>();
        holder->setValue(view.first(72));
        card->setValue(view.subspan(72, 18));
        expiry->setValue(view.subspan(90, 4));
        insertion->setValue(modConvert::StringToLong(view.subspan(94, 4)));
        benchmark::DoNotOptimize(holder.get());
        benchmark::DoNotOptimize(card.get());
        benchmark::DoNotOptimize(expiry.get());
        benchmark::DoNotOptimize(insertion.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(CardRecordFields);

// Re-decoding into existing objects: the fields alone.
void RedecodeHolderName(benchmark::State& state) {
    const Bytes raw = Filled(HolderName::kWidth);
    HolderName holder;
    for (auto _ : state) {
        holder.setValue(raw);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(RedecodeHolderName);

void TimeRealText(benchmark::State& state) {
    TimeReal time;
    time.setValue(1709190000);
    for (auto _ : state) benchmark::DoNotOptimize(time.ToString("dd.mm.yyyy hh:nn:ss"));
}
BENCHMARK(TimeRealText);

// A name through its code page: 1 (ISO/IEC 8859-1, ASCII letters) or 5
// (Cyrillic letters, through iconv).
void NameText(benchmark::State& state) {
    const auto codePage = static_cast<std::uint8_t>(state.range(0));
    Bytes raw = Filled(36);
    raw[0] = codePage;
    if (codePage != 1)
        for (std::size_t i = 1; i < 20; ++i) raw[i] = static_cast<std::uint8_t>(0xB0 + i);
    std::fill(raw.begin() + 20, raw.end(), ' ');
    Name name;
    name.setValue(raw);
    for (auto _ : state) benchmark::DoNotOptimize(name.ToString());
}
BENCHMARK(NameText)->Arg(1)->Arg(5);

}  // namespace
}  // namespace VYTachoData
