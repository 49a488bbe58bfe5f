/*
 * Implements Reader, which walks BER elements one after another within a bounded range and throws
 * TachoError at the first malformed or unexpected element. Expect checks the tag, the length form
 * and that the value fits, and only then moves the cursor past the element, so a failed call
 * leaves the cursor where it was. The sized Expect adds an exact length check, and ExpectEnd
 * confirms that nothing is left.
 */
#include "BerTlv.h"

#include <cstdio>
#include <string>

#include "values/TachoError.h"

namespace VYTachoData::ber {
namespace {

std::string TagText(std::uint16_t tag) {
    char text[8];
    // Two-byte tags print as four hex digits, e.g. 0x5F29 as 5F29, and one-byte tags as two, e.g.
    // 0x81 as 81.
    std::snprintf(text, sizeof text, tag > 0xFF ? "%04X" : "%02X", tag);
    return text;
}

}  // namespace

void Reader::Fail(std::size_t offset, const std::string& why) const {
    throw TachoError(kInvalidFileFormat, std::string(what_) + ": " + why + " at byte " + std::to_string(offset));
}

Element Reader::Expect(std::uint16_t tag, std::string_view name) {
    const std::string label = std::string(name) + " (tag " + TagText(tag) + ")";
    Element element;
    element.offset = at_;
    std::size_t at = at_;
    if (at >= end_) Fail(at, label + " missing");

    // Tag: a first byte with all low five bits set continues in a second byte.
    std::uint16_t found = data_[at++];
    // E.g. 5F 29: 5F has the low five bits set, so 29 is read too and the tag becomes 0x5F29. A
    // second byte with its top bit set would announce a third byte, which is refused.
    if ((found & 0x1F) == 0x1F) {
        if (at >= end_) Fail(element.offset, label + " cut off in its tag");
        if (data_[at] & 0x80) Fail(element.offset, "tag longer than two bytes where " + label + " belongs");
        found = static_cast<std::uint16_t>(found << 8 | data_[at++]);
    }
    if (found != tag) Fail(element.offset, label + " expected, found tag " + TagText(found));

    // Length: short form below 80, else 81 or 82 and one or two length bytes.
    if (at >= end_) Fail(element.offset, label + " cut off before its length");
    const std::uint8_t first = data_[at++];
    std::size_t size = first;
    // E.g. 05 gives 5, 81 05 gives 5, and 82 01 00 gives 256. A bare 80 (indefinite) and 83 or
    // more are refused.
    if (first & 0x80) {
        const std::size_t lengthBytes = first & 0x7F;
        if (lengthBytes == 0 || lengthBytes > 2)
            Fail(element.offset, label + " has an unsupported length form " + TagText(first));
        // Compared as remaining bytes rather than as at + lengthBytes, so no sum can overflow.
        if (end_ - at < lengthBytes) Fail(element.offset, label + " cut off in its length");
        size = 0;
        for (std::size_t i = 0; i < lengthBytes; ++i) size = size << 8 | data_[at++];
    }
    // Same form here: size is checked against what remains, so a size near the maximum cannot wrap
    // past end_.
    if (size > end_ - at)
        Fail(element.offset,
             label + " states " + std::to_string(size) + " bytes, " + std::to_string(end_ - at) + " remain");
    element.valueOffset = at;
    element.size = size;
    at_ = at + size;
    return element;
}

Element Reader::Expect(std::uint16_t tag, std::string_view name, std::size_t size) {
    const Element element = Expect(tag, name);
    if (element.size != size)
        Fail(element.offset,
             std::string(name) + " has " + std::to_string(element.size) + " bytes, not " + std::to_string(size));
    return element;
}

void Reader::ExpectEnd() const {
    if (at_ != end_) Fail(at_, std::to_string(end_ - at_) + " unexpected bytes");
}

}  // namespace VYTachoData::ber
