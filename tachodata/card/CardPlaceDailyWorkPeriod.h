#pragma once
// EF Places: cyclic list of the places where daily work periods began and ended.
#include "card/CardRecordList.h"
#include "vu/PlaceRecord.h"

namespace VYTachoData {

// Newest index in 1 byte; slots of 10 zero bytes are unused.
class CardPlaceDailyWorkPeriod : public CyclicCardRecordList<PlaceRecord, CyclicLayout{0, 1, 1, PlaceRecord::kWidth}> {
public:
    std::int32_t NoOfPlaceDailyWorkPeriod() const { return Count(); }
};

}  // namespace VYTachoData
