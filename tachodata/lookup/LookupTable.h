#pragma once
// Code tables of the enumeration classes: each code maps to an English and
// a German text. Texts are UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace VYTachoData::lookup {

struct Texts {
    std::string_view english;
    std::string_view german;

    // German when language is "DE" in any case, else English.
    std::string In(std::string_view language) const;
};

struct Row {
    std::int32_t code;
    Texts texts;
};

inline constexpr Texts kUnknown{"<unknown>", "<unbekannt>"};
inline constexpr Texts kReserved{"<reserved>", "<reserviert>"};
// Nation and region 00h.
inline constexpr Texts kNoInformation{"no information available", "keine Information verfügbar"};

// The row of rows with the given code, or nullptr. Serves every row type
// that has a `code` member.
template <class R>
const R* FindRow(std::span<const R> rows, std::int32_t code) {
    for (const R& row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

// Text of code in the chosen language; other when the code has no row.
std::string TextOf(std::span<const Row> rows, std::int32_t code, Texts other, std::string_view language);

// Codes 128..255 of the event, fault and calibration tables are manufacturer specific.
bool IsManufacturerSpecific(std::int32_t code);
// "Manufacturer specific, Code 85" / "Herstellerspezifisch, Code 85" for
// a code of 128..255.
std::string ManufacturerSpecificText(std::int32_t code, std::string_view language);

}  // namespace VYTachoData::lookup
