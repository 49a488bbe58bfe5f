/*
 * Holds one 5-byte record, a 4-byte entry time and a 1-byte condition type, read from the last
 * counted list of an activity day.
 */
#pragma once
#include <memory>

#include "lookup/SpecificConditionType.h"
#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class SpecificConditionRecord {
public:
    static constexpr std::size_t kWidth = 5;
    std::shared_ptr<TimeReal> EntryTime() const { return entryTime_; }
    std::shared_ptr<VYTachoData::SpecificConditionType> SpecificConditionType() const { return type_; }
    void setValue(ByteView raw);  // exactly 5 bytes, else 380

private:
    std::shared_ptr<TimeReal> entryTime_ = Make<TimeReal>();
    std::shared_ptr<VYTachoData::SpecificConditionType> type_ = Make<VYTachoData::SpecificConditionType>();
};

}  // namespace VYTachoData
