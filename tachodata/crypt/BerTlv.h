#pragma once
// Reading of BER tag-length-value elements (tags of one or two bytes,
// definite lengths of up to two bytes), bounded by the bytes given.
#include <cstdint>
#include <string_view>

#include "values/Bytes.h"

namespace VYTachoData::ber {

struct Element {
    std::size_t offset = 0;       // of the tag, within the reader's whole input
    std::size_t valueOffset = 0;  // of the value
    std::size_t size = 0;         // of the value
    std::size_t End() const { return valueOffset + size; }
};

// Reads the elements of data[begin, end) in order. Every error throws
// TachoError kInvalidFileFormat naming `what` and the element, with the byte
// offset within data.
class Reader {
public:
    Reader(ByteView data, std::size_t begin, std::size_t end, std::string_view what)
        : data_(data), at_(begin), end_(end), what_(what) {}

    bool AtEnd() const { return at_ == end_; }
    // The next element, which must carry `tag` (one byte, or two written as 0x5F29).
    Element Expect(std::uint16_t tag, std::string_view name);
    // As Expect, and its value must be exactly `size` bytes.
    Element Expect(std::uint16_t tag, std::string_view name, std::size_t size);
    // Throws unless every byte has been read.
    void ExpectEnd() const;

private:
    [[noreturn]] void Fail(std::size_t offset, const std::string& why) const;

    ByteView data_;
    std::size_t at_, end_;
    std::string_view what_;
};

}  // namespace VYTachoData::ber
