/*
 * Checks for 72 bytes, then splits them in half: surname first, first names after.
 */
#include "HolderName.h"

#include "CheckWidth.h"

namespace VYTachoData {

void HolderName::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    surname_->setValue(raw.first(Name::kWidth));
    firstNames_->setValue(raw.subspan(Name::kWidth));
}

}  // namespace VYTachoData
