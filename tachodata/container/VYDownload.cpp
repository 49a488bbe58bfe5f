#include "VYDownload.h"

#include "values/CheckWidth.h"
#include "vu/ByteCursor.h"

namespace VYTachoData {

void VYDownload::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*who_, HolderName::kWidth);
    c.Into(*where_, Address::kWidth);
    c.ScalarInto(*when_, 4);
}

}  // namespace VYTachoData
