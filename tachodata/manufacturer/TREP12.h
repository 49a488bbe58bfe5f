#pragma once
// TREP 12h: high-resolution speed, four values a second; not signed.
#include <array>
#include <cstdint>
#include <memory>

#include "vu/SpeedBlock.h"
#include "vu/SpeedBlockData.h"
#include "values/Make.h"

namespace VYTachoData {

// Byte 0 is kept but not exposed; then the middle date and 480 speeds.
class TREP12Block : public SpeedBlock<1, 480> {
public:
    std::shared_ptr<TimeReal> SpeedBlockMiddleDate() const { return date_; }
    // A copy of the 480 speeds, index 0..479.
    std::array<std::uint8_t, 480> SpeedsPerQuarterOfSecond() const { return speeds_; }
};

class TREP12Data : public SpeedBlockData<TREP12Block> {
public:
    std::int32_t NoOfTREP12Blocks() const { return Count(); }
};

class TREP12 {
public:
    const Bytes& Value() const { return raw_; }
    // The whole block, header included: kept as given, then decoded. A field
    // failing with 380 or 457 sets Error, decoding goes on, and 380 is raised
    // once at the end.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::TREP12Data> TREP12Data() const { return data_; }
    bool Error() const { return error_; }

private:
    Bytes raw_;
    std::shared_ptr<VYTachoData::TREP12Data> data_ = Make<VYTachoData::TREP12Data>();
    bool error_ = false;
};

}  // namespace VYTachoData
