// Records of an activity day (TREP 02).
#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "vu/PlaceRecord.h"
#include "vu/PreviousVehicleInfo.h"
#include "vu/SpecificConditionRecord.h"
#include "vu/VuCardIWRecord.h"
#include "vu/VuPlaceDailyWorkPeriodRecord.h"

namespace VYTachoData {

// Registration fills the first 15 bytes and the withdrawal time the last 4, which together make
// kWidth 19.
void PreviousVehicleInfo::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*registration_, 15);
    c.ScalarInto(*withdrawal_, 4);
}

// There is no width check here; fields are read in order, so each offset is the sum of the widths
// before it, and the first failing field ends decoding.
void VuCardIWRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.Into(*holder_, 72);
    c.Into(*card_, 18);
    c.ScalarInto(*expiry_, 4);
    c.ScalarInto(*insertion_, 4);
    odometerInsertion_ = c.Int(3);
    slot_ = c.Int(1);
    c.ScalarInto(*withdrawal_, 4);
    odometerWithdrawal_ = c.Int(3);
    c.Into(*previous_, PreviousVehicleInfo::kWidth);
    manualInput_ = c.Int(1);
}

void PlaceRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*entryTime_, 4);
    c.ScalarInto(*entryType_, 1);
    c.ScalarInto(*country_, 1);
    c.ScalarInto(*region_, 1);
    odometer_ = c.Int(3);
}

// The 18-byte card comes first, then a PlaceRecord, which has no width check of its own, so this
// check covers it.
void VuPlaceDailyWorkPeriodRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*card_, 18);
    c.Into(*place_, PlaceRecord::kWidth);
}

// A 4-byte entry time and then a 1-byte type together fill kWidth 5.
void SpecificConditionRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*entryTime_, 4);
    c.ScalarInto(*type_, 1);
}

}  // namespace VYTachoData
