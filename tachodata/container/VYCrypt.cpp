/*
 * Reads the encryption version from a layer header, skipping its two tag bytes.
 */
#include "VYCrypt.h"

#include "values/ByteCursor.h"

namespace VYTachoData {

void VYCrypt::setValue(ByteView header) {
    ByteCursor c(header);
    c.Skip(2);  // the tag
    version_ = c.Int(2);
}

}  // namespace VYTachoData
