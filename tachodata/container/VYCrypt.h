#pragma once
// The header of a container's encryption layer: tag 76 00h and the
// encryption version.
#include <cstdint>

#include "values/Bytes.h"

namespace VYTachoData {

class VYCrypt {
public:
    // The header bytes after the length: tag (2) and version (2); 380 when
    // they are cut short.
    void setValue(ByteView header);
    std::int32_t Version() const { return version_; }

private:
    std::int32_t version_ = 0;
};

}  // namespace VYTachoData
