/*
 * Serializes a card image in image order: per entry a big-endian FID, the type, a big-endian
 * length, then the data.
 */
#include "CardImage.h"

#include <stdexcept>

namespace cardreader {

Bytes CardFile(const CardImage& image) {
    Bytes file;
    for (const CardEntry& e : image) {
        if (e.data.size() > 0xFFFF) throw std::length_error("a card file entry holds at most 65535 bytes");
        const auto n = static_cast<std::uint16_t>(e.data.size());
        // For example, fid 0504, type 00 and 13,780 bytes give the header 05 04 00 35 D4.
        file.insert(file.end(), {static_cast<std::uint8_t>(e.fid >> 8), static_cast<std::uint8_t>(e.fid), e.type,
                                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        file.insert(file.end(), e.data.begin(), e.data.end());
    }
    return file;
}

}  // namespace cardreader
