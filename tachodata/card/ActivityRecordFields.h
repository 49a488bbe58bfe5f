#pragma once
// The 46-byte layout shared by control and company activity records: type
// (1), time (4), card number (18), vehicle registration (15), download period
// begin (4) and end (4). Exactly 46 bytes, else 380.
#include <cstddef>
#include <memory>

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "values/FullCardNumber.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

template <class Type>
class ActivityRecordFields {
public:
    static constexpr std::size_t kWidth = 46;

protected:
    void DecodeFields(ByteView raw) {
        CheckWidth(raw, kWidth);
        ByteCursor c(raw);
        c.ScalarInto(*type_, 1);
        c.ScalarInto(*time_, 4);
        c.Into(*cardNumber_, FullCardNumber::kWidth);
        c.Into(*vehicle_, VehicleRegistrationIdentification::kWidth);
        c.ScalarInto(*periodBegin_, 4);
        c.ScalarInto(*periodEnd_, 4);
    }

    std::shared_ptr<Type> type_ = Make<Type>();
    std::shared_ptr<TimeReal> time_ = Make<TimeReal>();
    std::shared_ptr<FullCardNumber> cardNumber_ = Make<FullCardNumber>();
    std::shared_ptr<VehicleRegistrationIdentification> vehicle_ =
        Make<VehicleRegistrationIdentification>();
    std::shared_ptr<TimeReal> periodBegin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> periodEnd_ = Make<TimeReal>();
};

}  // namespace VYTachoData
