#pragma once
// What the archive keeps about one download, read from the file by the
// decoders (identity, verification) and the analysis (timelines).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "index/Analysis.h"

namespace corvane::archive {

// A file that is a tachograph file but cannot be read; what says why.
class RejectedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CardFacts {
    std::string number, driverKey, type, holder;
    int nation = 0;
    std::optional<std::int64_t> expiry;
};

struct VehicleFacts {
    std::string vin, registration;
    std::string unitSerial, unitPartNumber;  // empty when the download holds no technical data
};

struct FileFacts {
    std::string sha256;  // hex
    Bytes data;
    std::string kind;    // "card" or "vu"
    int generation = 1;
    std::string subject;  // card number or VIN
    std::int64_t downloadTime = 0;
    std::optional<std::int64_t> coverBegin, coverEnd;  // whole days covered (UTC midnights)
    std::vector<DayDigest> days;
    std::string parts, verification;
    int exitClass = 0;
    std::optional<CardFacts> card;
    std::optional<VehicleFacts> vehicle;
    DownloadTimelines timelines;
};

// False for data that is no tachograph file at all (skipped, not rejected).
bool LooksLikeTachographFile(ByteView data);

// Reads everything; RejectedFile when the file cannot be decoded or names
// neither a card nor a vehicle.
FileFacts ReadFacts(Bytes data, const std::string& source);

std::string Sha256Hex(ByteView data);

}  // namespace corvane::archive
