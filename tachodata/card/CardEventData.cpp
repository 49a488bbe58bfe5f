/*
 * Decodes one 24-byte event or fault record by reading its four fields in stored order, after the
 * width check.
 */
#include "CardEventData.h"

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

void CardEventFaultFields::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*type_, 1);
    c.ScalarInto(*begin_, 4);
    c.ScalarInto(*end_, 4);
    c.Into(*vehicle_, VehicleRegistrationIdentification::kWidth);
}

}  // namespace VYTachoData
