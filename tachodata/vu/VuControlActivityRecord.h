/*
 * One control: its type and time, the control card used and the begin and end of the downloaded
 * period, each a shared object created with the record.
 */
#pragma once
#include <memory>

#include "lookup/ControlType.h"
#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuControlActivityRecord {
public:
    // Fixed record width that setValue requires, so n such records span 31·n bytes; for example, 3
    // records take 93.
    static constexpr std::size_t kWidth = 31;
    std::shared_ptr<VYTachoData::ControlType> ControlType() const { return type_; }
    std::shared_ptr<TimeReal> ControlTime() const { return time_; }
    std::shared_ptr<FullCardNumber> ControlCardNumber() const { return card_; }
    std::shared_ptr<TimeReal> DownloadPeriodBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> DownloadPeriodEndTime() const { return end_; }
    void setValue(ByteView raw);  // exactly 31 bytes, else 380

private:
    std::shared_ptr<VYTachoData::ControlType> type_ = Make<VYTachoData::ControlType>();
    std::shared_ptr<TimeReal> time_ = Make<TimeReal>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
    std::shared_ptr<TimeReal> begin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> end_ = Make<TimeReal>();
};

}  // namespace VYTachoData
