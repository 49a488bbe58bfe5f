/*
 * Converts between OLE dates, linear milliseconds and calendar fields, always by way of linear
 * milliseconds. Range checks apply on the millisecond value. Calendar arithmetic is done by chrono
 * with a fixed shift between its 1970 epoch and 1899-12-30. The double is split into whole days
 * and the absolute fraction. This undoes the backward count of negative OLE dates, and
 * OleFromLinearMs rebuilds it.
 */
#include "oledate/OleDate.h"

#include "values/TachoError.h"

#include <chrono>
#include <cmath>

namespace VYUtilities {

namespace chr = std::chrono;
using VYTachoData::TachoError;

namespace {

// 1899-12-30 in days since 1970-01-01.
constexpr std::int64_t kEpochShift = -25'569;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Truncating division is moved down one when the signs differ and a remainder exists: -1 /
    // 86,400,000 gives -1, not 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CheckedMs(std::int64_t ms) {
    if (ms < kMinLinearMs || ms > kMaxLinearMs) {
        throw TachoError(VYTachoData::kOverflow, "date outside 100-01-01 .. 9999-12-31");
    }
    return ms;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, unsigned day) {
    std::int64_t m0 = month - 1;
    // Month 13 gives m0 12, so the year goes up by one and m0 becomes 0 (January); month 0 gives
    // m0 -1, so the previous year's December.
    year += FloorDiv(m0, 12);
    m0 -= FloorDiv(m0, 12) * 12;
    // chrono's calendar holds years up to +-32767; callers stay well inside.
    const chr::year_month_day ymd{chr::year{static_cast<int>(year)},
                                  chr::month{static_cast<unsigned>(m0 + 1)}, chr::day{1}};
    // Subtracting the negative shift adds 25,569 days; the day is added as an offset, so a day
    // beyond the month's length rolls into the next month.
    return chr::sys_days{ymd}.time_since_epoch().count() - kEpochShift + day - 1;
}

std::int64_t OleToLinearMs(double date) {
    // The widest accepted double is just beyond the range; the exact bounds
    // are checked on the milliseconds.
    if (!std::isfinite(date) || date < -657'435.0 || date > 2'958'466.0) {
        throw TachoError(VYTachoData::kOverflow, "date outside 100-01-01 .. 9999-12-31");
    }
    const double whole = std::trunc(date);
    // E.g. -1.25: whole -1, frac 0.25, so -86,400,000 + 21,600,000 = -64,800,000 ms, 1899-12-29
    // 06:00.
    const double frac = std::fabs(date - whole);
    return CheckedMs(std::llround(whole * kMsPerDay) + std::llround(frac * kMsPerDay));
}

double OleFromLinearMs(std::int64_t ms) {
    CheckedMs(ms);
    const std::int64_t day = FloorDiv(ms, kMsPerDay);
    const std::int64_t rest = ms - day * kMsPerDay;
    if (day >= 0) {
        return static_cast<double>(ms) / kMsPerDay;
    }
    // Restores the OLE form before day 0: -64,800,000 ms gives day -1 and rest 21,600,000, so -1 -
    // 0.25 = -1.25.
    return static_cast<double>(day) - static_cast<double>(rest) / kMsPerDay;
}

DateParts OleToParts(double date) {
    std::int64_t ms = OleToLinearMs(date);
    // Round to the second, staying inside the last second of the range.
    std::int64_t s = FloorDiv(ms + 500, 1000);
    // 9999-12-31 23:59:59.999 would round into the next day, beyond the range, so the last second
    // is kept.
    if (s * 1000 > kMaxLinearMs) s = kMaxLinearMs / 1000;
    const std::int64_t day = FloorDiv(s, 86'400);
    const std::int64_t sec = s - day * 86'400;
    const chr::year_month_day ymd{chr::sys_days{chr::days{day + kEpochShift}}};
    return DateParts{static_cast<int>(ymd.year()),
                     static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day())),
                     static_cast<int>(sec / 3600),
                     static_cast<int>(sec / 60 % 60),
                     static_cast<int>(sec % 60)};
}

double OleFromParts(const DateParts& p) {
    // Only the 1-31 day bound is checked here; DaysFromCivil rolls a too-large day forward.
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31) {
        throw TachoError(VYTachoData::kOverflow, "date outside 100-01-01 .. 9999-12-31");
    }
    const std::int64_t days = DaysFromCivil(p.year, p.month, static_cast<unsigned>(p.day));
    const std::int64_t secs = std::int64_t{p.hour} * 3600 + std::int64_t{p.minute} * 60 + p.second;
    return OleFromLinearMs(days * kMsPerDay + secs * 1000);
}

}  // namespace VYUtilities
