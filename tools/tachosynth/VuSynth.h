#pragma once
// Synthetic first-generation VU downloads: TREP 01 to 05 and the
// manufacturer blocks 11h to 15h, deterministic from a seed, every signed
// block signed with the VU key of a test PKI.
#include <cstdint>
#include <vector>

#include "TestPki.h"

namespace tachosynth {

struct VuSynthOptions {
    std::uint32_t seed = 1;
    int days = 7;                     // TREP 02 blocks, one per day, oldest first
    std::uint32_t firstDay = 1704067200;  // 2024-01-01 00:00:00 UTC
    int cardInsertions = 2;           // per day
    int activityChanges = 24;         // per day
    int places = 2;                   // per day
    int specificConditions = 1;       // per day
    int faults = 3;
    int events = 5;
    int overSpeedingEvents = 2;
    int timeAdjustments = 1;
    int speedBlocks = 60;             // detailed speed, one block a minute
    int calibrations = 2;
    int companyLocks = 1;
    int controls = 1;
    bool manufacturerBlocks = true;   // 11h to 15h
    int histogramRecords = 2;         // in 11h and in 13h
    int highResolutionBlocks = 2;     // 12h
    int d1d2Records = 4;              // 14h
    int trep15Records = 1;
    bool gen2ManufacturerBlocks = false;  // generation 2: signed blocks 11h and 13h after the standard ones
};

class VuSynth {
public:
    VuSynth(const TestPki& pki, VuSynthOptions options);

    // The blocks in download order (01, 02 per day, 03, 04, 05, then 11h to
    // 15h), each with its header and without a length prefix.
    const std::vector<Bytes>& Blocks() const { return blocks_; }
    // The whole download. Unprefixed, blocks follow each other, except the
    // signed manufacturer blocks (11h, 13h, 14h), which always carry their
    // length: without it a reader cannot find their end.
    Bytes Download(bool prefixed) const { return Join(blocks_, prefixed); }
    // Joins blocks as Download does.
    static Bytes Join(const std::vector<Bytes>& blocks, bool prefixed);

    // A block behind its 4-byte big-endian length.
    static Bytes Prefixed(ByteView block);

private:
    std::vector<Bytes> blocks_;
};

}  // namespace tachosynth
