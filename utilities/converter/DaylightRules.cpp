/*
 * Decides whether a zone's daylight time applies at a local or a UTC instant, and gives the zone's
 * two offsets in milliseconds. Each check finds the year of the instant and places both rules in
 * that year with TransitionMs. It then compares the instant with both moments. When both rules are
 * yearly and daylight starts later in the year than it ends, the season wraps over New Year and
 * the two comparisons are joined by "or" instead of "and".
 */
#include "converter/DaylightRules.h"

#include "converter/TransitionDate.h"
#include "oledate/OleDate.h"
#include "values/TachoError.h"

#include <chrono>

namespace VYUtilities {

namespace {

// The biases are summed in 32 bits with an overflow check before widening; e.g. Bias 300 and
// DaylightBias -60 give 240 minutes, 14,400,000 ms.
std::int64_t OffsetMs(std::int32_t bias, std::int32_t extra) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(bias, extra, &sum)) {
        throw VYTachoData::TachoError(VYTachoData::kOverflow, "bias sum");
    }
    return std::int64_t{sum} * kMsPerMinute;
}

int YearOf(std::int64_t linearMs) {
    // Rounds toward minus infinity so instants before day 0 land on the previous day: -1 ms gives
    // day -1, not day 0.
    const std::int64_t days = linearMs >= 0 ? linearMs / kMsPerDay : -((-linearMs + kMsPerDay - 1) / kMsPerDay);
    // 1899-12-30 is day -25569 of the chrono epoch.
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days - 25'569}}};
    return static_cast<int>(ymd.year());
}

bool Wraps(const Tzi& tzi, std::int64_t daylightStart, std::int64_t standardStart) {
    // Only two yearly rules can wrap; southern zones start daylight in spring (e.g. October) after
    // ending it in autumn (e.g. April).
    return IsYearlyRule(tzi.DaylightDate) && IsYearlyRule(tzi.StandardDate) && daylightStart > standardStart;
}

}  // namespace

std::int64_t StandardOffsetMs(const Tzi& tzi) { return OffsetMs(tzi.Bias, tzi.StandardBias); }
std::int64_t DaylightOffsetMs(const Tzi& tzi) { return OffsetMs(tzi.Bias, tzi.DaylightBias); }

bool DaylightAtLocal(const Tzi& tzi, std::int64_t localMs) {
    const int year = YearOf(localMs);
    const std::int64_t s = TransitionMs(tzi.StandardDate, year);
    const std::int64_t d = TransitionMs(tzi.DaylightDate, year);
    if (Wraps(tzi, d, s)) {
        // A wrapped season covers the year's start up to s and its end from d.
        return d <= localMs || localMs < s;
    }
    return d <= localMs && localMs < s;
}

bool DaylightAtUniversal(const Tzi& tzi, std::int64_t utcMs) {
    const std::int64_t standardLocal = utcMs - StandardOffsetMs(tzi);
    if (!IsYearlyRule(tzi.DaylightDate) || !IsYearlyRule(tzi.StandardDate)) {
        // Rules that are not yearly need no offset juggling, so standard local time is judged by
        // the local check.
        return DaylightAtLocal(tzi, standardLocal);
    }
    const std::int64_t daylightLocal = utcMs - DaylightOffsetMs(tzi);
    // One year for both rules, so that the hour around New Year, whose two
    // local readings fall in different years, is judged by one season.
    const int year = YearOf(standardLocal);
    const std::int64_t d = TransitionMs(tzi.DaylightDate, year);
    const std::int64_t s = TransitionMs(tzi.StandardDate, year);
    // The daylight rule is written in standard time, so it is compared with UTC moved by the
    // standard offset.
    const bool started = d <= standardLocal;
    // The standard rule is written in daylight time, so it is compared with UTC moved by the
    // daylight offset.
    const bool notEnded = daylightLocal < s;
    if (Wraps(tzi, d, s)) {
        return started || notEnded;
    }
    return started && notEnded;
}

}  // namespace VYUtilities
