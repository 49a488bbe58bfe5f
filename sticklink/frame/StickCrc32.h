#pragma once
#include <cstdint>
#include <span>

namespace sticklink {

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320) started at 0 and
// without final inversion, as the stick computes it: "123456789" gives 0x2DFD2D88.
std::uint32_t stickCrc32(std::span<const std::uint8_t> bytes);

}  // namespace sticklink
