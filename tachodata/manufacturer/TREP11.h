#pragma once
// The TREP 11h layout read without its signature; kept for older callers, a
// download never fills it (see VehicleSpeedHistogram).
#include <cstdint>
#include <memory>

#include "values/Bytes.h"
#include "values/Collection.h"
#include "values/FullCardNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

// Card and session times of a 58-byte histogram record; the 32 bytes of
// durations are not exposed.
class TREP11Block {
public:
    static constexpr std::size_t kWidth = 58;
    std::shared_ptr<VYTachoData::FullCardNumber> FullCardNumber() const { return card_; }
    std::shared_ptr<TimeReal> CardInsertionTime() const { return insertion_; }
    std::shared_ptr<TimeReal> CardWithdrawalTime() const { return withdrawal_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<VYTachoData::FullCardNumber> card_ = Make<VYTachoData::FullCardNumber>();
    std::shared_ptr<TimeReal> insertion_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> withdrawal_ = Make<TimeReal>();
};

class TREP11Data : public Collection<TREP11Block> {
public:
    std::int32_t NoOfTREP11Blocks() const { return Count(); }
};

class TREP11 {
public:
    const Bytes& Value() const { return raw_; }
    // As TREP12: kept, decoded, errors collected into Error and one 380.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::TREP11Data> TREP11Data() const { return data_; }
    bool Error() const { return error_; }

private:
    Bytes raw_;
    std::shared_ptr<VYTachoData::TREP11Data> data_ = Make<VYTachoData::TREP11Data>();
    bool error_ = false;
};

}  // namespace VYTachoData
