#pragma once
// Synthetic downloads of both versions for the tests, and the test root in
// a private settings store.
#include <memory>

#include "TestPkiEcc.h"
#include "Vu2Synth.h"
#include "vu2/VuDownload.h"

namespace VYTachoData::Gen2::testing {

inline tachosynth::VuSynthOptions SmallOptions() {
    tachosynth::VuSynthOptions o;
    o.days = 2;
    o.speedBlocks = 5;
    return o;
}

inline records::SharedBytes Synthetic(int version, const tachosynth::VuSynthOptions& o = SmallOptions()) {
    return std::make_shared<const Bytes>(tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, version).Download());
}

}  // namespace VYTachoData::Gen2::testing
