#pragma once
// Raw tachograph data: one element per byte, big-endian multi-byte integers.
#include <cstdint>
#include <span>
#include <vector>

namespace VYTachoData {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Bytes [offset, offset + length) of data, cut at its end: fields beyond
// the end of short data come out shorter (and fail their length check).
inline ByteView Mid(ByteView data, std::size_t offset, std::size_t length) {
    if (offset >= data.size()) return {};
    return data.subspan(offset, std::min(length, data.size() - offset));
}

}  // namespace VYTachoData
