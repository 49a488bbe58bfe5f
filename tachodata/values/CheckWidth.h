#pragma once
#include <cstddef>

#include "Bytes.h"

namespace VYTachoData {

// 380 unless raw has exactly `width` bytes: the length check of every
// fixed-length class, made before anything is stored.
void CheckWidth(ByteView raw, std::size_t width);

}  // namespace VYTachoData
