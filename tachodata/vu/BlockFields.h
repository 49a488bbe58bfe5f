#pragma once
// Decodes the fields of one VU block in order under the block's error
// policy: a field failing with 380 (or 457 from a list) stays empty, sets the
// block's error flag, and decoding goes on after the field's nominal width.
// Any other error passes.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "values/ByteCursor.h"
#include "values/Bytes.h"
#include "values/TachoError.h"

namespace VYTachoData {

class BlockFields {
public:
    // The fields start after the two header bytes (76h and the TREP number).
    BlockFields(ByteView block, bool& error) : cursor_(block, 2), error_(error) {}

    template <class Decode>
    void Field(Decode&& decode) {
        if (Trapped(std::forward<Decode>(decode), {kInvalidPropertyValue, kDuplicateKey})) error_ = true;
    }
    template <class T>
    void Read(T& object, std::size_t width) {
        ByteView raw = cursor_.Take(width);
        Field([&] { object.setValue(raw); });
    }
    template <class T>
    void ReadScalar(T& object, std::size_t width) {
        Field([&] { object.setValue(cursor_.Int(width)); });
    }
    // A count that fails reads as 0.
    std::int32_t Count(std::size_t width) {
        std::int32_t count = 0;
        Field([&] { count = cursor_.Int(width); });
        return count;
    }
    // count records of width bytes, each through the list's Add.
    template <class List>
    void Records(std::int32_t count, std::size_t width, List& list) {
        ReadRecords(
            cursor_, count, width, [this](auto&& decode) { this->Field(decode); },
            [&list](ByteView record) { list.Add(record); });
    }

    ByteCursor& Cursor() { return cursor_; }

private:
    ByteCursor cursor_;
    bool& error_;
};

}  // namespace VYTachoData
