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

// The vehicle's identification and registration number from an overview
// TREP file of generation gen (trimmed texts); nullopt when it cannot be
// read. With a log, record-array headers are dumped and a mismatch is
// logged as "<routine>(): error reading <field>".
struct VehicleFacts {
    std::string vin;
    std::string registration;
};
std::optional<VehicleFacts> ReadVehicleFacts(int gen, const std::vector<std::uint8_t>& overview, EngineLog* log,
                                             const char* routine);

// The data of the first element fid of the given type in a card download
// (elements of identifier 2, type 1, length 2, data), from offset on.
std::optional<std::vector<std::uint8_t>> CardElement(const std::vector<std::uint8_t>& card, std::size_t offset,
                                                     unsigned fid, unsigned type);

// Walks the record arrays of a second-generation TREP file (5-byte header:
// type, record size, number of records), logging each header.
class RecordArrayReader {
public:
    RecordArrayReader(const std::vector<std::uint8_t>& data, std::size_t offset, EngineLog* log)
        : data_(data), pos_(offset), log_(log) {}

    // The records of the next array when its type is expected, else nullopt.
    std::optional<std::vector<std::uint8_t>> Next(std::uint8_t expectedType);

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t pos_;
    EngineLog* log_;
};

}  // namespace corvane::engine
