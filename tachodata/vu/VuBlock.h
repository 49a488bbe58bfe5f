#pragma once
// Base of the signed blocks of a VU download (TREP 01, 03, 04, 05, 11h, 13h,
// 14h): the signature follows the last record of the block.
#include <cstddef>

#include "values/SignedBlock.h"
#include "vu/BlockFields.h"

namespace VYTachoData {

class VuBlock : public VuSignedBlock {
protected:
    // Takes the 128 signature bytes at the cursor (fewer when the block is
    // short), checks them over block[signedFrom, signature) and raises 380
    // once when any field failed.
    void Finish(BlockFields& fields, ByteView block, std::size_t signedFrom);
};

}  // namespace VYTachoData
