#pragma once
// Synthetic second-generation VU downloads (version 1: TREP 21h..25h,
// version 2: 31h..35h with 24h), written from the same record declarations
// the decoder reads, with the knobs of the first generation, every block
// signed with the VU key of the ECC test PKI.
#include <vector>

#include "TestPkiEcc.h"
#include "VuSynth.h"

namespace tachosynth {

class Vu2Synth {
public:
    // version 1 or 2 of the second generation. Counts that do not fit a
    // record array throw std::invalid_argument.
    Vu2Synth(const EccTestPki& pki, const VuSynthOptions& options, int version);

    // Overview, activities per day (oldest first), events and faults,
    // detailed speed, technical data (then manufacturer blocks when asked);
    // each from 76h and its TREP.
    const std::vector<Bytes>& Blocks() const { return blocks_; }
    // The blocks joined: the standard download file.
    Bytes Download() const;

private:
    std::vector<Bytes> blocks_;
};

}  // namespace tachosynth
