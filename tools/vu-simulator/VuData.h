#pragma once
// What the simulated VU answers with: the response data of every TREP it
// holds (without SID and TREP byte), activities by day, the card in slot 1.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vusim {

using Bytes = std::vector<std::uint8_t>;

struct VuData {
    int generation = 1;
    std::map<int, Bytes> treps;                 // by decimal TREP number
    std::map<std::uint32_t, Bytes> activities;  // by day start (TimeReal)
    std::optional<Bytes> card;                  // TREP 6: the card file, when a card is in slot 1
};

// Splits a first-generation download (blocks 76 TREP data, with or without
// 4-byte length prefixes) into the VU's TREP data. Throws a TachoError or
// std::invalid_argument on malformed input.
VuData FromDownload(const Bytes& download);

// Splits a second-generation download (either version: 76 21.. or 76 31..)
// into the VU's TREP data (manufacturer blocks too); generation is 2 for
// TREPs 2xh, 3 for 3xh.
// Throws a TachoError on malformed input.
VuData FromGen2Download(const Bytes& download);

// Puts code into the manufacturer byte of the VU's serial number (technical data).
void SetManufacturerCode(VuData& data, std::uint8_t code);

// The same facts laid out as record arrays of a second-generation VU
// (generation 2 or 3): overview and technical data with the arrays the
// downloading side reads, other TREPs as opaque record arrays.
VuData AsLaterGeneration(const VuData& firstGeneration, int generation);

}  // namespace vusim
