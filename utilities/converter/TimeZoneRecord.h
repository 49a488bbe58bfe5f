#pragma once
// One zone of the list, and the 44-byte "TZI" value it is read from.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace VYUtilities {

// A yearly transition rule in the layout of SYSTEMTIME: wDayOfWeek is the
// weekday (0 = Sunday), wDay the week (1-4, 5 = last). Year and milliseconds
// are not used.
struct TransitionRule {
    std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    std::uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
    friend bool operator==(const TransitionRule&, const TransitionRule&) = default;

    static constexpr std::size_t kSize = 16;
    // Missing bytes read as zeros, as for Tzi.
    static TransitionRule Decode(std::span<const std::uint8_t> bytes);
};

// The "TZI" value: Bias, StandardBias, DaylightBias (minutes, UTC = local +
// Bias + the standard or daylight bias), StandardDate (start of standard
// time, in daylight time), DaylightDate (start of daylight time, in standard
// time).
struct Tzi {
    std::int32_t Bias = 0, StandardBias = 0, DaylightBias = 0;
    TransitionRule StandardDate, DaylightDate;
    friend bool operator==(const Tzi&, const Tzi&) = default;

    static constexpr std::size_t kSize = 44;
    static constexpr std::size_t kStandardDateAt = 12, kDaylightDateAt = 28;
    // Missing bytes of a shorter value read as zeros; extra bytes are ignored.
    static Tzi Decode(std::span<const std::uint8_t> bytes);
    std::array<std::uint8_t, kSize> Encode() const;
};

struct TimeZoneRecord {
    std::string KeyName;  // the zone's sub-key
    std::int32_t RegistryIndex = 0;
    std::string Display, Std, Dlt;
    Tzi tzi;
};

}  // namespace VYUtilities
