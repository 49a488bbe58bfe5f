#pragma once
// A decoding error with the byte offset (from the start of the file) where
// the data stopped making sense.
#include <cstddef>
#include <string>

#include "values/TachoError.h"

namespace VYTachoData::records {

class RecordError : public TachoError {
public:
    RecordError(std::size_t offset, const std::string& detail)
        : TachoError(kInvalidFileFormat, detail + " at byte offset " + std::to_string(offset)), offset_(offset) {}

    std::size_t Offset() const noexcept { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace VYTachoData::records
