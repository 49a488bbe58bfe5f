#include <gtest/gtest.h>

#include <random>

#include "CardSynth.h"
#include "card/Card.h"
#include "values/TachoError.h"
#include "values/SignatureChecks.h"

namespace VYTachoData {
namespace {

// Decoding either succeeds or raises a TachoError; nothing else may happen.
void DecodeAnything(ByteView data) {
    Card card;
    try {
        card.setValue(data);
    } catch (const TachoError&) {
    }
}

tachosynth::CardSynth SmallCard(tachosynth::CardKind kind) {
    tachosynth::CardSynthOptions o;
    o.kind = kind;
    o.activityStructureLength = 300;
    o.vehicleRecords = 4;
    o.placeRecords = 4;
    o.calibrationRecords = 3;
    o.controlActivityRecords = 5;
    return tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o);
}

TEST(CardGarbage, EveryTruncationOfEveryCardType) {
    SignatureChecks off(false);
    for (auto kind : {tachosynth::CardKind::Driver, tachosynth::CardKind::Workshop, tachosynth::CardKind::Control,
                      tachosynth::CardKind::Company}) {
        // Every length through the first EFs, then a spread of lengths, each
        // ending at a different place of an entry.
        const Bytes file = SmallCard(kind).File();
        for (std::size_t n = 0; n < file.size(); n += n < 400 ? 1 : 7) DecodeAnything(ByteView(file).first(n));
    }
}

TEST(CardGarbage, RandomBytesAndFlips) {
    SignatureChecks off(false);
    std::mt19937 rng(4);
    for (int i = 0; i < 600; ++i) {
        Bytes garbage(rng() % 600);
        for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
        if (i % 2) garbage.insert(garbage.begin(), {0x05, 0x01, 0x00, 0x00, 0x0A, 0x01});  // a driver card's start
        DecodeAnything(garbage);
    }
    const Bytes file = SmallCard(tachosynth::CardKind::Driver).File();
    for (int i = 0; i < 800; ++i) {
        Bytes damaged = file;
        for (int k = 0; k < 3; ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        DecodeAnything(damaged);
    }
}

}  // namespace
}  // namespace VYTachoData
