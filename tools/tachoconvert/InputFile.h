#pragma once
// Reads an input file whole, but never more than a bound: no tachograph file
// comes near it, and a huge file or an endless device must not cost memory.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "values/Bytes.h"

namespace tachoconvert {

inline constexpr std::uint64_t kDefaultInputLimit = 16u << 20;  // 16 MiB

// Raised with a message naming the file: the system's reason, "is a
// directory", or that the file is larger than the bound.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A regular file larger than limit is refused before anything is read;
// other files (FIFOs, devices) are read until they end or pass the limit.
VYTachoData::Bytes ReadInput(const std::string& path, std::uint64_t limit);

}  // namespace tachoconvert
