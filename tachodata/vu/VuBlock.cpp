/*
 * Ends a signed VU block: reads its signature, then verifies the bytes before it.
 */
#include "vu/VuBlock.h"

namespace VYTachoData {

void VuBlock::Finish(BlockFields& fields, ByteView block, std::size_t signedFrom) {
    const std::size_t signatureAt = fields.Cursor().Offset();
    signature_->setValue(fields.Cursor().Take(128));
    // A cursor at or before signedFrom gives an empty range to check.
    Validate(Mid(block, signedFrom, signatureAt > signedFrom ? signatureAt - signedFrom : 0));
    RaiseIfError();
}

}  // namespace VYTachoData
