#pragma once
// Steps through the blocks of a VU download. A block whose first byte is 00h
// is preceded by its 4-byte big-endian length; any other block's length comes
// from the counts inside it. Every block must start with 76h and a TREP number.
#include <cstddef>
#include <cstdint>

#include "values/Bytes.h"
#include "vu/Vu.h"

namespace VYTachoData {

class BlockWalk {
public:
    // Length of the unprefixed block at a 0-based offset, header included;
    // called with at least two bytes left at the offset.
    using LengthOf = std::int64_t (*)(ByteView data, std::size_t offset);

    explicit BlockWalk(ByteView data, LengthOf lengthOf = &Vu::GetTrepLength) : data_(data), lengthOf_(lengthOf) {}

    // True once the data has no further block (a single trailing byte is ignored).
    bool AtEnd() const { return position_ + 1 >= data_.size(); }
    // 0-based offset of the next block, its length prefix included: the block
    // a failing Next was reading.
    std::size_t Offset() const { return position_; }
    // The next block (header included, cut at the end of the data) and moves
    // past it. 321 for a length prefix cut off by the end of the data, a block
    // not starting with 76h or without its TREP number, and whatever lengthOf
    // raises; the walk stays at the failing block.
    ByteView Next();

private:
    ByteView data_;
    LengthOf lengthOf_;
    std::size_t position_ = 0;
};

}  // namespace VYTachoData
