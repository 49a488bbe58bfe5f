#pragma once
// Where a yearly transition rule falls in a given year.
#include "converter/TimeZoneRecord.h"

#include <cstdint>

namespace VYUtilities {

// Linear milliseconds (see OleDate.h) of the rule's moment in `year`: week
// 1-4 is that occurrence of the weekday in the month, week 5 the last one,
// any other week 1899-12-30; then the rule's hours, minutes and seconds are
// added. A month outside 1-12 moves the year as DateSerial does.
std::int64_t TransitionMs(const TransitionRule& rule, int year);
// The same as an OLE date; throws TachoError 6 when it falls outside the OLE range.
double TransitionDate(const TransitionRule& rule, int year);

// Both rules name a real yearly moment (month 1-12, week 1-5); otherwise the
// zone has no daylight saving time.
bool IsYearlyRule(const TransitionRule& rule);

}  // namespace VYUtilities
