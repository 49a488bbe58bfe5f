#pragma once
// Second-generation blocks as files and containers frame them: joined as
// the VU sent them (the standard download file), or each behind its 4-byte
// big-endian length (containers, and files of older versions of this
// software).
#include "vu2/VuDownload.h"

namespace VYTachoData::Gen2 {

// True when data starts with a second-generation block, plain or behind a length.
bool IsGen2Blocks(ByteView data);
// The blocks without lengths; RecordError (321) when a length does not frame
// a second-generation block.
Bytes Unprefixed(ByteView data);
// Every block of the download (manufacturer blocks too) behind its length.
Bytes Prefixed(const VuDownload& download);

}  // namespace VYTachoData::Gen2
