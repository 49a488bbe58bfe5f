/*
 * Classifies a file by its first bytes, trying a container layer first, then a card-file payload,
 * then a second-generation download, where a high nibble of 0x30 in the second byte marks version
 * 2. Anything else, empty input included, counts as a first-generation download. FileKindName
 * falls back to "unknown" for values outside the enum.
 */
#include "filekind/FileKind.h"

#include "container/ContainerLayers.h"
#include "vu2/VuDownload.h"

namespace VYTachoData {

FileKind KindOfFile(ByteView data) {
    if (StartsWithLayer(data)) return FileKind::Container;
    if (PayloadKindOf(data) == PayloadKind::CardFile) return FileKind::CardFile;
    // TREP 24h (detailed speed) is shared by both versions; the others tell.
    if (Gen2::IsGen2Download(data)) return (data[1] & 0xF0) == 0x30 ? FileKind::VuGen2V2 : FileKind::VuGen2;
    return FileKind::VuGen1;
}

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Container: return "container";
        case FileKind::CardFile: return "card file";
        case FileKind::VuGen1: return "VU download (generation 1)";
        case FileKind::VuGen2: return "VU download (generation 2)";
        case FileKind::VuGen2V2: return "VU download (generation 2, version 2)";
    }
    return "unknown";
}

}  // namespace VYTachoData
