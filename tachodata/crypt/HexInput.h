#pragma once
#include <optional>
#include <string_view>

#include "values/Bytes.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt::detail {

// Exactly `size` bytes from hexadecimal text; nullopt for any other length
// or a non-hex character.
inline std::optional<Bytes> DecodeHex(std::string_view hex, std::size_t size) {
    if (hex.size() != 2 * size) return std::nullopt;
    try {
        return modConvert::HexToString(hex);
    } catch (const TachoError&) {
        return std::nullopt;
    }
}

}  // namespace VYTachoData::modCrypt::detail
