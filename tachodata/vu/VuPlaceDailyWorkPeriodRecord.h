/*
 * Pairs a card number with one place record, both shared objects created with the record and read
 * from a 28-byte slice.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "vu/PlaceRecord.h"
#include "values/Make.h"

namespace VYTachoData {

class VuPlaceDailyWorkPeriodRecord {
public:
    // setValue accepts only this length, which covers both the card number and the nested place
    // record.
    static constexpr std::size_t kWidth = 28;
    std::shared_ptr<VYTachoData::FullCardNumber> FullCardNumber() const { return card_; }
    std::shared_ptr<VYTachoData::PlaceRecord> PlaceRecord() const { return place_; }
    void setValue(ByteView raw);  // exactly 28 bytes, else 380

private:
    std::shared_ptr<VYTachoData::FullCardNumber> card_ = Make<VYTachoData::FullCardNumber>();
    std::shared_ptr<VYTachoData::PlaceRecord> place_ = Make<VYTachoData::PlaceRecord>();
};

}  // namespace VYTachoData
