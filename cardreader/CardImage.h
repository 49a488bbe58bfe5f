#pragma once
// What a card download produced, and the standard card file made of it:
// entries of file identifier (2), type (1), length (2) and data.
#include <cstdint>
#include <vector>

#include "Apdu.h"

namespace cardreader {

struct CardEntry {
    std::uint16_t fid = 0;
    std::uint8_t type = 0;  // 00 data, 01 signature; 02 and 03 for DF Tachograph_G2
    Bytes data;
};

using CardImage = std::vector<CardEntry>;

// The entries in order, each length in two bytes: std::length_error for
// data beyond 65,535 bytes.
Bytes CardFile(const CardImage& image);

}  // namespace cardreader
