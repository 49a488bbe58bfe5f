/*
 * Converts a zone's description into the registry's Std, Dlt and Tzi form, from a parsed POSIX TZ
 * rule or, failing that, from a TZif file's last local time type.
 */
#include "tzdata/ZoneRules.h"

#include "tzdata/TzifFile.h"

#include <cstdio>
#include <cstdlib>

namespace VYUtilities {

namespace {

constexpr std::int32_t kSecondsPerDay = 86'400;

std::optional<TransitionRule> YearlyRule(const PosixDate& date) {
    if (date.form != PosixDate::Form::MonthWeekDay || date.time < 0 || date.time >= kSecondsPerDay) {
        return std::nullopt;
    }
    TransitionRule r;
    r.wMonth = static_cast<std::uint16_t>(date.month);
    r.wDayOfWeek = static_cast<std::uint16_t>(date.day);
    r.wDay = static_cast<std::uint16_t>(date.week);
    // A time of 5430 seconds gives 1 hour, 30 minutes and 30 seconds, and wDay holds the w of
    // Mm.w.d.
    r.wHour = static_cast<std::uint16_t>(date.time / 3600);
    r.wMinute = static_cast<std::uint16_t>(date.time / 60 % 60);
    r.wSecond = static_cast<std::uint16_t>(date.time % 60);
    return r;
}

}  // namespace

ZoneRules RulesFromPosix(const PosixTz& tz) {
    ZoneRules rules;
    rules.Std = tz.stdName;
    rules.tzi.Bias = tz.stdOffset / 60;
    if (!tz.dst) return rules;
    rules.Dlt = tz.dst->name;
    // DaylightBias is relative to Bias: a daylight offset of -7200 seconds with a Bias of -60
    // gives -120 - (-60) = -60.
    rules.tzi.DaylightBias = tz.dst->offset / 60 - rules.tzi.Bias;
    if (tz.dst->start && tz.dst->end) {
        auto daylight = YearlyRule(*tz.dst->start);
        auto standard = YearlyRule(*tz.dst->end);
        if (daylight && standard) {
            rules.tzi.DaylightDate = *daylight;
            rules.tzi.StandardDate = *standard;
        }
    }
    return rules;
}

std::optional<ZoneRules> RulesFromTzif(std::span<const std::uint8_t> bytes) {
    auto info = ParseTzif(bytes);
    if (!info) return std::nullopt;
    if (auto tz = ParsePosixTz(info->footer)) return RulesFromPosix(*tz);
    ZoneRules rules;
    rules.Std = info->lastAbbrev;
    // Negating in 64 bits keeps the most negative offset from overflowing, and an offset of 3600
    // gives a Bias of -60.
    rules.tzi.Bias = static_cast<std::int32_t>(-std::int64_t{info->lastUtoff} / 60);
    return rules;
}

ZoneRules UtcRules() { return ZoneRules{"UTC", "", Tzi{}}; }

std::string UtcOffsetText(std::int32_t bias) {
    const long long east = -static_cast<long long>(bias);
    const long long minutes = std::llabs(east);
    char buf[40];
    // A Bias of 330 gives east -330, so the text reads (UTC-05:30).
    std::snprintf(buf, sizeof buf, "(UTC%c%02lld:%02lld)", east < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return buf;
}

}  // namespace VYUtilities
