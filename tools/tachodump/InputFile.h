#pragma once
// Reads the file tachodump is given, bounded: no tachograph file comes near
// the bound, so anything larger is refused before it costs memory.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "values/Bytes.h"

namespace tachodump {

inline constexpr std::uint64_t kDefaultMaxSize = 16 * 1024 * 1024;

// The reason a file cannot be read, for the user ("is a directory", ...).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The content of path ("-" is standard input). A regular file larger than
// maxSize is refused before anything is read; special files (FIFOs,
// devices) are read up to maxSize bytes and refused beyond. An empty file is
// an error too: there is nothing to decode.
VYTachoData::Bytes ReadInput(const std::string& path, std::uint64_t maxSize);

}  // namespace tachodump
