/*
 * Computes the stick's CRC-32 using a 256-entry table built at compile time from the reflected
 * polynomial. Each step handles one byte by indexing the table with the low byte of crc xor the
 * input.
 */
#include "frame/StickCrc32.h"

#include <array>

namespace sticklink {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint32_t stickCrc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0;
    for (std::uint8_t x : bytes) crc = kTable[(crc ^ x) & 0xFF] ^ (crc >> 8);
    return crc;
}

}  // namespace sticklink
