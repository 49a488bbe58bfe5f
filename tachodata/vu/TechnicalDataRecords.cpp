// Records of the technical data (TREP 05).
#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "vu/SensorPaired.h"
#include "vu/VuCalibrationRecord.h"
#include "vu/VuIdentification.h"
#include "vu/VuSoftwareIdentification.h"

namespace VYTachoData {

// A 4-byte version and then a 4-byte installation time make 8 bytes, checked exactly.
void VuSoftwareIdentification::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*version_, 4);
    c.ScalarInto(*installed_, 4);
}

// There is no width check of its own: name 36, address 36, part 16, serial 8, the software
// identification, a 4-byte date and an 8-byte approval follow in order.
void VuIdentification::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.Into(*name_, 36);
    c.Into(*address_, 36);
    c.Into(*part_, 16);
    c.Into(*serial_, 8);
    c.Into(*software_, VuSoftwareIdentification::kWidth);
    c.ScalarInto(*manufactured_, 4);
    c.Into(*approval_, 8);
}

void SensorPaired::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*serial_, 8);
    c.Into(*approval_, 8);
    c.ScalarInto(*paired_, 4);
}

// DecodeVehicleFields continues on the same cursor after the expiry time, so it must run last.
void VuCalibrationRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*purpose_, 1);
    c.Into(*name_, 36);
    c.Into(*address_, 36);
    c.Into(*card_, FullCardNumber::kWidth);
    c.ScalarInto(*expiry_, 4);
    DecodeVehicleFields(c);
}

}  // namespace VYTachoData
