/*
 * Decodes the two chip EFs by reading their fields in sequence; only the IC EF checks its width,
 * which is 8 bytes.
 */
#include "ChipIdentification.h"

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

void CardIccIdentification::Decode(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*clockStop_, 1);
    c.Into(*serialNumber_, ExtendedSerialNumber::kWidth);
    c.Into(*approvalNumber_, ApprovalNumber::kWidth);
    c.ScalarInto(*personaliser_, 1);
    ByteView embedder = c.Take(5);
    // Copies the 5 bytes, so the embedder ID no longer depends on the raw buffer the view points
    // into.
    embedder_.assign(embedder.begin(), embedder.end());
    c.ScalarInto(*icIdentifier_, 2);
}

void CardChipIdentification::Decode(ByteView raw) {
    CheckWidth(raw, 8);
    ByteCursor c(raw);
    c.ScalarInto(*serialNumber_, 4);
    c.ScalarInto(*references_, 4);
}

}  // namespace VYTachoData
