#include "RawDownload.h"

#include <algorithm>
#include <stdexcept>

#include "values/TachoError.h"
#include "vu/Vu.h"

namespace corvane::handoff {
namespace {

constexpr std::uint8_t kTail[4] = {0x76, 0xFF, 0x76, 0xFF};

bool TailAt(std::span<const std::uint8_t> raw, std::size_t pos) {
    return pos + 4 <= raw.size() && std::equal(kTail, kTail + 4, raw.begin() + static_cast<std::ptrdiff_t>(pos));
}

// A tail that ends the data or is followed by the next block's head.
bool BlockEndAt(std::span<const std::uint8_t> raw, std::size_t pos) {
    return TailAt(raw, pos) && (pos + 4 == raw.size() || raw[pos + 4] == 0x76);
}

// Where the block starting at pos ends (the position of its tail). The
// first-generation blocks know their length; for the others the tail is
// searched, since their data has no length of its own.
std::size_t BlockEnd(std::span<const std::uint8_t> raw, std::size_t pos) {
    const std::uint8_t trep = raw[pos + 1];
    if (trep >= 0x01 && trep <= 0x05) {
        try {
            const auto length = VYTachoData::Vu::GetTrepLength(raw, pos);
            if (length > 0 && BlockEndAt(raw, pos + static_cast<std::size_t>(length)))
                return pos + static_cast<std::size_t>(length);
        } catch (const VYTachoData::TachoError&) {
        }
    }
    for (std::size_t end = pos + 2; end + 4 <= raw.size(); ++end)
        if (BlockEndAt(raw, end)) return end;
    throw std::invalid_argument("block without its end marker");
}

}  // namespace

std::vector<RawBlock> SplitRawDownload(std::span<const std::uint8_t> raw) {
    std::vector<RawBlock> blocks;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        if (pos + 6 > raw.size() || raw[pos] != 0x76) throw std::invalid_argument("not a raw download file");
        const std::size_t end = TailAt(raw, pos + 2) ? pos + 2 : BlockEnd(raw, pos);
        if (end > pos + 2) blocks.push_back({raw[pos + 1], raw.subspan(pos, end - pos)});
        pos = end + 4;
    }
    return blocks;
}

}  // namespace corvane::handoff
