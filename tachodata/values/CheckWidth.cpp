/*
 * Raises 380 with both lengths when a field's byte count differs, such as "3 bytes where 4
 * belong".
 */
#include "CheckWidth.h"

#include "TachoError.h"

namespace VYTachoData {

void CheckWidth(ByteView raw, std::size_t width) {
    if (raw.size() != width)
        throw TachoError(kInvalidPropertyValue,
                         std::to_string(raw.size()) + " bytes where " + std::to_string(width) + " belong");
}

}  // namespace VYTachoData
