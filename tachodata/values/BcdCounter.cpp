/*
 * Checks the two-byte width, then stores the bytes as digits.
 */
#include "BcdCounter.h"

#include "CheckWidth.h"

namespace VYTachoData {

void BcdCounter::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    counter_->setValue(raw);
}

}  // namespace VYTachoData
