#pragma once
// Reads the fields of a block or record in order. Every read advances by the
// field's nominal width, also past the end of short data, where fields come
// out short or empty (and their classes raise 380).
#include <cstddef>
#include <cstdint>

#include "values/Bytes.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {

class ByteCursor {
public:
    explicit ByteCursor(ByteView data, std::size_t offset = 0) : data_(data), offset_(offset) {}

    ByteView Take(std::size_t width) {
        ByteView field = Mid(data_, offset_, width);
        offset_ += width;
        return field;
    }
    // Big-endian unsigned integer of 1 to 4 bytes. A field cut short by the
    // end of the data raises 380 instead of yielding a wrong number.
    std::int32_t Int(std::size_t width) {
        ByteView field = Take(width);
        if (field.size() != width) throw TachoError(kInvalidPropertyValue, "field beyond the end of the data");
        return modConvert::StringToLong(field);
    }
    // A fixed-length or record object decodes the next width bytes.
    template <class T>
    void Into(T& object, std::size_t width) {
        object.setValue(Take(width));
    }
    // A scalar object takes the next width bytes as an integer.
    template <class T>
    void ScalarInto(T& object, std::size_t width) {
        object.setValue(Int(width));
    }
    void Skip(std::size_t width) { offset_ += width; }

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return offset_ < data_.size() ? data_.size() - offset_ : 0; }

private:
    ByteView data_;
    std::size_t offset_;
};

// Error policy of record classes: the first failing field ends decoding and
// its error reaches the caller.
struct PassErrors {
    template <class Decode>
    void operator()(Decode&& decode) const {
        decode();
    }
};

// Hands the count records of width bytes at the cursor to add, each through
// guard (which traps or passes its errors); the cursor then stands after the
// nominal list. Records wholly beyond the end of the data are not decoded:
// each could only fail as empty, so together they count as one failed field.
// This bounds the work by the data, whatever the count says.
template <class Guard, class Add>
void ReadRecords(ByteCursor& cursor, std::int32_t count, std::size_t width, Guard&& guard, Add&& add) {
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t present = (cursor.Remaining() + width - 1) / width;
    const std::size_t decoded = wanted < present ? wanted : present;
    for (std::size_t i = 0; i < decoded; ++i) {
        ByteView record = cursor.Take(width);
        guard([&] { add(record); });
    }
    if (wanted > decoded) {
        cursor.Skip((wanted - decoded) * width);
        guard([] { throw TachoError(kInvalidPropertyValue, "records beyond the end of the data"); });
    }
}

}  // namespace VYTachoData
