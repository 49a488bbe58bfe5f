#pragma once
// Turns raw download files into a container ".dlc" in their folder and a
// download file ".ddd" in its "EU" folder, through the conversion function.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvane::engine {

// The conversion contract: file name (without folder), data buffer (twice
// the file's size, the file at its start), data length, container buffer,
// container length (in: capacity, out: length), mode 5, name buffer of 1024
// bytes for the base name. Negative for failure; a positive result is the
// length of the download file when the function shortened the data in place.
using HandoffFunction = std::function<int(const char* fileName, std::uint8_t* data, std::uint32_t dataLength,
                                          std::uint8_t* container, std::uint32_t* containerLength, int mode,
                                          char* name)>;

// What one raw file became; an empty path for a file that was not written.
struct ConvertedFile {
    std::filesystem::path raw, dlc, ddd;
};

struct ConvertedFiles {
    std::vector<ConvertedFile> files;  // in the order of the raw files
    // One text per file that should have been written and was not; a raw
    // file whose download file could not be written stays where it is.
    std::vector<std::string> errors;
};

ConvertedFiles ConvertRawFiles(const std::vector<std::filesystem::path>& rawFiles, const HandoffFunction& handoff);

}  // namespace corvane::engine
