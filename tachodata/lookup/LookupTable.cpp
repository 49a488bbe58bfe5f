/*
 * Implements the shared text lookup and the manufacturer-specific text used by the code tables.
 */
#include "lookup/LookupTable.h"

#include "values/modConvert.h"

namespace VYTachoData::lookup {

std::string Texts::In(std::string_view language) const {
    // modConvert::IsGerman makes the language test; the chosen view is copied into a new string.
    return std::string(modConvert::IsGerman(language) ? german : english);
}

std::string TextOf(std::span<const Row> rows, std::int32_t code, Texts other, std::string_view language) {
    const Row* row = FindRow(rows, code);
    // A missing code falls back to the caller's other texts.
    return (row ? row->texts : other).In(language);
}

bool IsManufacturerSpecific(std::int32_t code) { return code >= 0x80 && code <= 0xFF; }

std::string ManufacturerSpecificText(std::int32_t code, std::string_view language) {
    static constexpr Texts kPrefix{"Manufacturer specific, Code ", "Herstellerspezifisch, Code "};
    // Only the low byte is formatted; for 128..255 that byte is the code itself.
    const std::uint8_t byte = static_cast<std::uint8_t>(code);
    return kPrefix.In(language) + modConvert::StringToHex(ByteView(&byte, 1));
}

}  // namespace VYTachoData::lookup
