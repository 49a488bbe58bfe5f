#pragma once
// Synthetic card files with the second-generation application: the EFs of
// Tachograph_G2 for the four card types (version 2 by default), signed with
// the card key of the ECC test PKI, next to the first-generation application
// that CardSynth writes for the same card. Both applications share the
// identification and the day records of driver activity, as on a real card;
// the cyclic lists are filled to capacity and, with wrap, written on past it.
// The records are written from the field tables the decoder reads.
#include <vector>

#include "CardSynth.h"
#include "TestPkiEcc.h"
#include "card2/CardG2Files.h"

namespace tachosynth {

struct CardSynthG2Options {
    CardSynthOptions card;        // kind, seed, dates, wrap; also drive the first generation
    int version = 2;              // 1: cardStructureVersion 01 00, without the version-2 EFs
    bool firstGeneration = true;  // false: only ICC, IC and the second-generation entries
};

class CardSynthG2 {
public:
    CardSynthG2(const TestPki& pki, const EccTestPki& eccPki, CardSynthG2Options options);

    const CardSynth& FirstGeneration() const { return gen1_; }
    // The EFs of the second-generation application in download order.
    const std::vector<CardSynth::EF>& EFs() const { return efs_; }
    // The card file: the first-generation entries (or only ICC and IC), then
    // each EF of the second generation as type 02 followed by its type-03
    // signature when signed.
    Bytes File() const;

private:
    CardSynthG2Options options_;
    CardSynth gen1_;
    std::vector<CardSynth::EF> efs_;
};

}  // namespace tachosynth
