#pragma once
// What a tachograph file is, from its first bytes: every tool asks here and
// hands the file to the decoder of that kind.
#include <string_view>

#include "values/Bytes.h"

namespace VYTachoData {

enum class FileKind {
    Container,  // encryption or information layer first
    CardFile,   // card file in the entry format (or behind 76 06)
    VuGen1,     // first-generation VU download (TREP 01h..05h), also anything unrecognised
    VuGen2,     // second generation, version 1 (76 21 ..)
    VuGen2V2,   // second generation, version 2 (76 31 ..)
};

FileKind KindOfFile(ByteView data);
// "container", "card file", "VU download (generation 1)", ...
std::string_view FileKindName(FileKind kind);

}  // namespace VYTachoData
