#pragma once
// Signed VU and card data that the conversion accepts, for the simulated VU.
#include "CardSynth.h"
#include "VuData.h"
#include "VuSynth.h"

namespace corvane::app::test {

// A few days of a VU and, when asked, a driver card with small lists: the
// card always travels at 9600 baud, paced like a real line.
inline vusim::VuData SignedVu(bool card) {
    const auto pki = tachosynth::TestPki::Builtin();
    tachosynth::VuSynthOptions vu;
    vu.days = 3;
    vu.speedBlocks = 5;
    vu.manufacturerBlocks = false;
    auto data = vusim::FromDownload(tachosynth::VuSynth(pki, vu).Download(false));
    if (card) {
        tachosynth::CardSynthOptions c;
        c.wrap = false;
        c.activityStructureLength = 200;
        c.vehicleRecords = 2;
        c.placeRecords = 2;
        data.card = tachosynth::CardSynth(pki, c).File();
    }
    return data;
}

}  // namespace corvane::app::test
