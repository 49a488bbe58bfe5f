/*
 * Decodes the 19-byte Current_Usage EF with one ByteCursor into two field objects created with the
 * instance, which the getters share.
 */
#pragma once
// EF Current_Usage: when and in which vehicle the current session opened.
#include <memory>

#include "card/CardEF.h"
#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

class CardCurrentUse : public CardEF {
public:
    std::shared_ptr<TimeReal> SessionOpenTime() const { return openTime_; }
    std::shared_ptr<VehicleRegistrationIdentification> SessionOpenVehicle() const { return vehicle_; }

private:
    void Decode(ByteView raw) override {
        // 19 bytes: a 4-byte time followed by the vehicle registration of kWidth bytes;
        // CorrectedLength trims a stated length of 20 to this.
        CheckWidth(raw, 19);
        ByteCursor c(raw);
        c.ScalarInto(*openTime_, 4);
        c.Into(*vehicle_, VehicleRegistrationIdentification::kWidth);
    }

    std::shared_ptr<TimeReal> openTime_ = Make<TimeReal>();
    std::shared_ptr<VehicleRegistrationIdentification> vehicle_ =
        Make<VehicleRegistrationIdentification>();
};

}  // namespace VYTachoData
