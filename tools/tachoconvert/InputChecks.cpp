/*
 * Finds what stops a tachograph input from converting and strips manufacturer blocks from
 * downloads. Container layers are peeled by ReadContainerLayers. Card files are checked entry by
 * entry, and first-generation downloads block by block through ForEachBlock, which compares each
 * slice the walker yields against the length the block declares. Second-generation streams skip
 * that check, and for stripping they are decoded and rebuilt from their block ranges.
 */
#include "InputChecks.h"

#include <memory>

#include "card/CardEntry.h"
#include "container/ContainerLayers.h"
#include "values/TachoError.h"
#include "values/modConvert.h"
#include "vu/BlockWalk.h"
#include "vu2/BlockFraming.h"

namespace tachoconvert {
namespace {

using namespace VYTachoData;

// The block's second byte is tested; 0x11 to 0x15 inclusive match. The block must hold at least
// two bytes.
bool IsManufacturerBlock(ByteView block) { return block[1] >= 0x11 && block[1] <= 0x15; }

// A first-generation download: second-generation blocks frame themselves
// through their record arrays, and the converter decodes them whole.
bool IsPlainDownload(ByteView source) {
    return !source.empty() && !StartsWithLayer(source) && PayloadKindOf(source) == PayloadKind::VuDownload &&
           !Gen2::IsGen2Blocks(source);
}

// Calls visit(offset, block, complete) for each block of a download.
template <class Visit>
void ForEachBlock(ByteView download, Visit&& visit) {
    for (BlockWalk walk(download); !walk.AtEnd();) {
        const std::size_t offset = walk.Offset();
        // A block starting with 0x00 declares its length in its first four bytes, and any other
        // block's length comes from Vu::GetTrepLength. A block is complete only when the walker's
        // slice has exactly that length.
        const std::size_t length = download[offset] == 0x00
                                       ? static_cast<std::uint32_t>(modConvert::StringToLong(download.subspan(offset, 4)))
                                       : static_cast<std::size_t>(Vu::GetTrepLength(download, offset));
        const ByteView block = walk.Next();
        visit(offset, block, block.size() == length);
    }
}

std::string CutMessage(std::size_t offset) {
    return "is cut short: the data ends inside the block or entry at byte offset " + std::to_string(offset);
}

}  // namespace

std::optional<std::string> UnfitInput(ByteView source) {
    const ContainerLayers layers = ReadContainerLayers(source);
    if (layers.payload.empty()) return "holds no download data";
    std::optional<std::size_t> cutAt;
    if (layers.kind == PayloadKind::CardFile) {
        ForEachCardEntry(layers.payload, [&](const CardEntry& entry) {
            // The declared length is the big-endian pair at bytes 3 and 4 of the entry, so 0x01
            // 0x2C gives 300. For data entries it is adjusted by CorrectedLength for their fid.
            const std::size_t declared = static_cast<std::size_t>(layers.payload[entry.offset + 3]) << 8 |
                                         layers.payload[entry.offset + 4];
            const std::size_t expected = entry.IsData() ? CorrectedLength(entry.fid, declared) : declared;
            // Only the first short entry or block is recorded.
            if (!cutAt && entry.content.size() < expected) cutAt = entry.offset;
        });
    } else if (!Gen2::IsGen2Blocks(layers.payload)) {
        ForEachBlock(layers.payload, [&](std::size_t offset, ByteView, bool complete) {
            if (!cutAt && !complete) cutAt = offset;
        });
    }
    if (cutAt) return CutMessage(*cutAt);
    return std::nullopt;
}

bool HasManufacturerBlocks(ByteView source) {
    bool found = false;
    if (IsPlainDownload(source))
        ForEachBlock(source, [&](std::size_t, ByteView block, bool) { found = found || IsManufacturerBlock(block); });
    return found;
}

Bytes WithoutManufacturerBlocks(ByteView source) {
    // Rebuilt from the byte range of each block that Blocks() lists, so any bytes outside those
    // ranges are dropped.
    if (!source.empty() && !StartsWithLayer(source) && Gen2::IsGen2Blocks(source)) {
        const auto download = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(source)));
        Bytes kept;
        for (const Gen2::VuBlock& block : download.Blocks())
            kept.insert(kept.end(), download.Data().begin() + static_cast<std::ptrdiff_t>(block.Offset()),
                        download.Data().begin() + static_cast<std::ptrdiff_t>(block.End()));
        return kept;
    }
    if (!IsPlainDownload(source)) return Bytes(source.begin(), source.end());
    Bytes kept;
    ForEachBlock(source, [&](std::size_t, ByteView block, bool) {
        if (!IsManufacturerBlock(block)) kept.insert(kept.end(), block.begin(), block.end());
    });
    return kept;
}

}  // namespace tachoconvert
