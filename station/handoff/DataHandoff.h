#pragma once
// The conversion step of a download: a raw download file becomes the
// standard download file and a container, named after the vehicle or the
// driver.
#include <cstdint>

namespace corvane::handoff {

// fileName: the raw file's name without folder ("BAB123_0_6553F100.1").
// data: a buffer of twice dataLength holding the raw file; on success it
// holds the download file (".ddd") and the result is its length.
// container: a buffer of *containerLength bytes; on success it holds the
// container (".dlc") and *containerLength its length.
// mode: 5. name: 1024 bytes; receives the base name of both files.
// Returns a negative value on failure, leaving the buffers' meaning open.
int DataHandoff(const char* fileName, std::uint8_t* data, std::uint32_t dataLength, std::uint8_t* container,
                std::uint32_t* containerLength, int mode, char* name);

}  // namespace corvane::handoff
