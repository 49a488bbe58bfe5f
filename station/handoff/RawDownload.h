#pragma once
// The blocks of a raw download file: 76, TREP byte, data, 76 FF 76 FF each.
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::handoff {

struct RawBlock {
    std::uint8_t trep = 0;                // the TREP byte (0x01, 0x22, 0x11, ...)
    std::span<const std::uint8_t> block;  // 76, TREP byte and data, without the tail
};

// Splits raw into its blocks; blocks with no data (a day the VU had
// nothing for) are left out. Throws std::invalid_argument when raw is not
// made of such blocks.
std::vector<RawBlock> SplitRawDownload(std::span<const std::uint8_t> raw);

}  // namespace corvane::handoff
