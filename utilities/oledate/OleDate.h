#pragma once
// OLE Automation dates: days since 1899-12-30 as a double, the fraction being
// the time of day. Before day 0 the integer part counts days back while the
// fraction still runs forward (-1.25 is 1899-12-29 06:00), so the raw double
// is not a time line. All arithmetic here goes through whole milliseconds on a
// true time line ("linear" milliseconds since 1899-12-30 00:00).
#include <cstdint>

namespace VYUtilities {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kMsPerMinute = 60'000;

// The range an OLE date may hold: 100-01-01 00:00:00 to 9999-12-31 23:59:59.999.
constexpr std::int64_t kMinLinearMs = -657'434 * kMsPerDay;
constexpr std::int64_t kMaxLinearMs = 2'958'466 * kMsPerDay - 1;

// Days since 1899-12-30 of a proleptic Gregorian date; the month may lie
// outside 1-12 and moves the year (as DateSerial does).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, unsigned day);

// Throws TachoError 6 when `date` is not finite or outside the OLE range.
std::int64_t OleToLinearMs(double date);
// Throws TachoError 6 when `ms` lies outside the OLE range.
double OleFromLinearMs(std::int64_t ms);

// The calendar fields of a date, rounded to the nearest second
// (Throws TachoError 6 outside the OLE range).
DateParts OleToParts(double date);
// Throws TachoError 6 for a date outside the OLE range.
double OleFromParts(const DateParts& parts);

}  // namespace VYUtilities
