#pragma once
// Reads facts out of TREP files already fetched: fixed offsets of a
// first-generation overview, record arrays of later generations.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "log/EngineLog.h"

namespace corvane::engine {

// Up to limit bytes from the start of a file; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit);

// Text of a character field: leading and trailing 0x00, 0x20 and 0xFF dropped.
std::string TrimField(const std::uint8_t* bytes, std::size_t count);

// Big-endian TimeReal; FF FF FF FF reads as 0.
std::uint32_t TimeRealAt(const std::vector<std::uint8_t>& data, std::size_t offset);

// Walks the record arrays of a second-generation TREP file (5-byte header:
// type, record size, number of records), logging each header.
class RecordArrayReader {
public:
    RecordArrayReader(const std::vector<std::uint8_t>& data, std::size_t offset, EngineLog& log)
        : data_(data), pos_(offset), log_(log) {}

    // The records of the next array when its type is expected, else nullopt.
    std::optional<std::vector<std::uint8_t>> Next(std::uint8_t expectedType);

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t pos_;
    EngineLog& log_;
};

}  // namespace corvane::engine
