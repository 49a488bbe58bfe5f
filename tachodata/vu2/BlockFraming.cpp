/*
 * Converts second-generation VU data between two framings: plain joined blocks, and each block
 * behind a 4-byte big-endian length. IsGen2Blocks accepts data in either framing. Unprefixed walks
 * length-prefixed data and copies out each block's bytes. Prefixed goes the other way, starting
 * from a decoded VuDownload: it orders the standard and manufacturer blocks by offset so that the
 * output keeps the order of the data. Framing errors raise a RecordError carrying the offset of
 * the bad length.
 */
#include "vu2/BlockFraming.h"

#include <algorithm>

#include "records/RecordError.h"

namespace VYTachoData::Gen2 {
namespace {

constexpr std::size_t kLengthSize = 4;

// Reads a big-endian 32-bit length, for example 00 00 01 02 gives 258. The caller must make sure
// that four bytes remain.
std::size_t LengthAt(ByteView data, std::size_t offset) {
    return std::size_t{data[offset]} << 24 | std::size_t{data[offset + 1]} << 16 | std::size_t{data[offset + 2]} << 8 |
           data[offset + 3];
}

}  // namespace

bool IsGen2Blocks(ByteView data) {
    // The size check leaves at least one byte after the length before the plain test is tried on
    // the rest.
    return IsGen2Download(data) || (data.size() > kLengthSize && IsGen2Download(data.subspan(kLengthSize)));
}

Bytes Unprefixed(ByteView data) {
    // Data that already start with a second-generation block are copied unchanged.
    if (IsGen2Download(data)) return Bytes(data.begin(), data.end());
    Bytes out;
    out.reserve(data.size());
    for (std::size_t offset = 0; offset < data.size();) {
        if (data.size() - offset < kLengthSize) throw records::RecordError(offset, "block length cut short");
        const std::size_t length = LengthAt(data, offset);
        const ByteView block = data.subspan(offset + kLengthSize);
        // A manufacturer block is accepted only after the first block; the block at offset 0 must
        // be a second-generation block.
        const bool manufacturer = offset > 0 && length >= 2 && block.size() >= 2 && block[0] == 0x76 &&
                                  IsManufacturerTrep(block[1]);
        // A length longer than the bytes that remain, or a frame holding neither kind of block,
        // ends the walk with an error.
        if (length > block.size() || !(manufacturer || IsGen2Download(block.first(length))))
            throw records::RecordError(offset, "length " + std::to_string(length) + " frames no second-generation block");
        out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        offset += kLengthSize + length;
    }
    return out;
}

Bytes Prefixed(const VuDownload& download) {
    // Standard and manufacturer blocks in the order of the data.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const VuBlock& block : download.Blocks()) spans.emplace_back(block.Offset(), block.End());
    for (const ManufacturerBlock& block : download.ManufacturerBlocks()) spans.emplace_back(block.offset, block.end);
    // Sorting the (begin, end) pairs puts the blocks in data order. Each prefix is then the span
    // size n = end - begin.
    std::sort(spans.begin(), spans.end());
    Bytes out;
    out.reserve(download.Data().size() + kLengthSize * spans.size());
    for (const auto& [begin, end] : spans) {
        const std::size_t n = end - begin;
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                               static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        out.insert(out.end(), download.Data().begin() + static_cast<std::ptrdiff_t>(begin),
                   download.Data().begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}

}  // namespace VYTachoData::Gen2
