/*
 * Decodes one 31-byte vehicle record after checking the width: two 3-byte odometers, two 4-byte
 * times, then the registration and the block counter.
 */
#include "CardVehiclesUsed.h"

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

void CardVehicleRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*odometerBegin_, 3);
    c.ScalarInto(*odometerEnd_, 3);
    c.ScalarInto(*firstUse_, 4);
    c.ScalarInto(*lastUse_, 4);
    c.Into(*vehicle_, VehicleRegistrationIdentification::kWidth);
    c.Into(*blockCounter_, VYTachoData::VuDataBlockCounter::kWidth);
}

}  // namespace VYTachoData
