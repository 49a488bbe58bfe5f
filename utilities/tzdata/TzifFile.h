#pragma once
// The parts of a TZif file (RFC 8536) that describe a zone's present rules:
// the TZ rule text at its end, and the local time type in use after the
// last transition, for files that have no such text (version 1).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace VYUtilities {

struct TzifInfo {
    std::string footer;         // the TZ rule text; empty in version 1 or when none is given
    std::int32_t lastUtoff = 0; // seconds east of UTC of the last local time type in use
    std::string lastAbbrev;
};

// nullopt for bytes that are not a well-formed TZif file; never reads out of bounds.
std::optional<TzifInfo> ParseTzif(std::span<const std::uint8_t> bytes);

}  // namespace VYUtilities
