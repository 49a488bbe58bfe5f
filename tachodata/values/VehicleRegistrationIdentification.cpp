#include "VehicleRegistrationIdentification.h"

#include "CheckWidth.h"

namespace VYTachoData {

void VehicleRegistrationIdentification::setValue(ByteView raw) {
    // Once the width is right no part can fail: every byte is a valid code.
    CheckWidth(raw, kWidth);
    nation_->setValue(raw[0]);
    number_->setValue(raw.subspan(1));
}

}  // namespace VYTachoData
