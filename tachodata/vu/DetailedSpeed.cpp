/*
 * Decodes a TREP 04 block: a 2-byte count, that many speed blocks, then signed data from offset 2.
 */
#include "vu/DetailedSpeed.h"

namespace VYTachoData {

void DetailedSpeed::setValue(ByteView block) {
    BlockFields f(block, error_);
    f.Records(f.Count(2), VuDetailedSpeedBlock::kWidth, *data_);
    Finish(f, block, 2);
}

}  // namespace VYTachoData
