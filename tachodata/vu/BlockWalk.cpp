/*
 * Implements BlockWalk::Next: it takes the length from a 4-byte prefix when the block begins with
 * 00h, and otherwise from lengthOf_. It then cuts the block and checks its header before moving
 * on.
 */
#include "vu/BlockWalk.h"

#include <string>

#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {

ByteView BlockWalk::Next() {
    constexpr std::size_t kPrefix = 4;
    std::size_t start = position_;
    std::size_t length;
    // This indexes data_ at position_ unchecked, so the caller must see AtEnd() false first.
    if (data_[start] == 0x00) {
        // A shorter prefix would read as a wrong, small length.
        if (data_.size() - start < kPrefix) throw TachoError(kInvalidFileFormat, "length prefix cut off");
        length = static_cast<std::uint32_t>(modConvert::StringToLong(data_.subspan(start, kPrefix)));
        start += kPrefix;
    } else {
        length = static_cast<std::size_t>(lengthOf_(data_, start));
    }
    const ByteView block = Mid(data_, start, length);
    if (block.empty()) throw TachoError(kInvalidFileFormat, "empty block");
    if (block[0] != 0x76)
        throw TachoError(kInvalidFileFormat, "block starts with " + modConvert::StringToHex(block.first(1)) + "h");
    if (block.size() < 2) throw TachoError(kInvalidFileFormat, "block without TREP number");
    // The walk advances by block.size(), not by length, because Mid may have cut the block at the
    // end of the data.
    position_ = start + block.size();
    return block;
}

}  // namespace VYTachoData
