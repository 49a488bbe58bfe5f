#pragma once
// What makes an input unfit for conversion before the converter sees it:
// no payload, a last block or entry cut short, manufacturer blocks.
#include <optional>
#include <string>

#include "values/Bytes.h"

namespace tachoconvert {

// Why the payload (a plain download or card file, or the inside of a
// container) cannot be converted as it is; nullopt when it can. A
// second-generation download is checked by decoding it in the converter.
std::optional<std::string> UnfitInput(VYTachoData::ByteView source);

// True for a first-generation download with manufacturer blocks (TREP 11h
// to 15h): they carry no length a container could keep. Second-generation
// manufacturer blocks frame themselves and convert with the rest.
bool HasManufacturerBlocks(VYTachoData::ByteView source);

// The download (either generation) without its manufacturer blocks; other
// input unchanged.
VYTachoData::Bytes WithoutManufacturerBlocks(VYTachoData::ByteView source);

}  // namespace tachoconvert
