#pragma once
// A tzdata zone's present rules in the form of the registry's zone keys.
#include "converter/TimeZoneRecord.h"
#include "tzdata/PosixTz.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace VYUtilities {

struct ZoneRules {
    std::string Std, Dlt;
    Tzi tzi;
};

// Bias from the standard offset; the daylight rule only when both
// transitions are of the form Mm.w.d at a time of day from 00:00:00 to
// 23:59:59. Jn and n dates and times outside the day have no counterpart in
// a yearly transition rule, so such a zone gets no daylight rule (but keeps
// its daylight name and bias).
ZoneRules RulesFromPosix(const PosixTz& tz);
// From the rule text at the end of a TZif file; without one (version 1, an
// empty or unreadable text) from the last local time type, with no daylight
// rule. nullopt for bytes that are not a TZif file.
std::optional<ZoneRules> RulesFromTzif(std::span<const std::uint8_t> bytes);
// UTC itself.
ZoneRules UtcRules();

// "(UTC+01:00)" for a Bias of -60.
std::string UtcOffsetText(std::int32_t bias);

}  // namespace VYUtilities
