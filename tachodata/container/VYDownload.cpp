/*
 * Checks the width, then decodes 112 bytes in order into holder name, address and a 4-byte time.
 */
#include "VYDownload.h"

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

void VYDownload::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*who_, HolderName::kWidth);
    c.Into(*where_, Address::kWidth);
    c.ScalarInto(*when_, 4);
}

}  // namespace VYTachoData
