#pragma once
// One card session of a speed histogram: the card, its insertion and
// withdrawal, and the time spent in each of the 16 ranges.
#include <array>
#include <cstdint>
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class HistogramRecord {
public:
    static constexpr std::size_t kWidth = 58;
    std::shared_ptr<FullCardNumber> DriverCardNumber() const { return card_; }
    std::shared_ptr<TimeReal> CardInsertionTime() const { return insertion_; }
    std::shared_ptr<TimeReal> CardWithdrawalTime() const { return withdrawal_; }
    // A copy of the 16 durations, index 0..15, as stored.
    std::array<std::int32_t, 16> TimeVehilceSpeedRanges() const { return ranges_; }
    void setValue(ByteView raw);  // exactly 58 bytes, else 380

private:
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
    std::shared_ptr<TimeReal> insertion_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> withdrawal_ = Make<TimeReal>();
    std::array<std::int32_t, 16> ranges_{};
};

class VuVehicleSpeedHistogramRecord : public HistogramRecord {};
class VuEngineSpeedHistogramRecord : public HistogramRecord {};

}  // namespace VYTachoData
