#pragma once
// Synthetic first-generation card files of the four card types,
// deterministic from a seed, every signed EF signed with the card key of a
// test PKI. The cyclic lists (driver activity, vehicles, places, calibrations,
// control and company activities) are filled to capacity and, by default,
// written on past it so that they wrap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TestPki.h"

namespace tachosynth {

enum class CardKind { Driver = 1, Workshop = 2, Control = 3, Company = 4 };

struct CardSynthOptions {
    CardKind kind = CardKind::Driver;
    std::uint32_t seed = 1;
    std::uint32_t firstDay = 1704067200;  // 2024-01-01 00:00:00 UTC, the oldest day record
    // Write a third more records than the cyclic lists hold, so that their
    // oldest entries are overwritten and the newest pointer lies inside.
    bool wrap = true;
    // State EF lengths one byte too large where card readers are known to
    // (the data itself has its true length).
    bool overstatedLengths = false;
    // Capacities written into the application identification. Zero takes
    // the card type's usual value.
    std::size_t activityStructureLength = 0;  // bytes of the day-record buffer
    std::size_t vehicleRecords = 0;
    std::size_t placeRecords = 0;
    std::size_t calibrationRecords = 0;
    std::size_t controlActivityRecords = 0;  // control and company cards
};

class CardSynth {
public:
    struct EF {
        std::uint16_t fid;
        Bytes data;
        Bytes signature;  // empty for the EFs that are not signed
    };

    CardSynth(const TestPki& pki, CardSynthOptions options);

    // The EFs in download order.
    const std::vector<EF>& EFs() const { return efs_; }
    // The card file: each EF's data entry, followed by its signature entry
    // when the EF is signed.
    Bytes File() const;
    // Dates (TimeReal) of the day records that survive in the activity buffer, oldest first.
    const std::vector<std::uint32_t>& ActivityDays() const { return activityDays_; }

    // One entry: FID, type (0 data, 1 signature), declared length, content.
    static Bytes Entry(std::uint16_t fid, std::uint8_t type, ByteView content, std::size_t declaredLength);

private:
    bool overstatedLengths_;
    std::vector<EF> efs_;
    std::vector<std::uint32_t> activityDays_;
};

}  // namespace tachosynth
