/*
 * Places a yearly rule's weekday pattern on the linear time line of a given year: a day number
 * from the month's first or last day, plus the rule's time of day.
 */
#include "converter/TransitionDate.h"

#include "oledate/OleDate.h"

namespace VYUtilities {

namespace {

// 0 = Sunday; day 0 (1899-12-30) was a Saturday.
std::int64_t Weekday(std::int64_t days) { return ((days + 6) % 7 + 7) % 7; }

std::int64_t TransitionDay(const TransitionRule& rule, int year) {
    const std::int64_t dow = rule.wDayOfWeek % 7;
    if (rule.wDay >= 1 && rule.wDay <= 4) {
        const std::int64_t first = DaysFromCivil(year, rule.wMonth, 1);
        // E.g. March 2024: the 1st is a Friday (5); for Sunday (0) the step is (0 - 5 + 7) % 7 =
        // 2, the 3rd. Week 2 is the 10th.
        return first + (dow - Weekday(first) + 7) % 7 + 7 * (rule.wDay - 1);
    }
    if (rule.wDay == 5) {
        // The day before the next month's first; month 12 gives 13, which DaysFromCivil rolls into
        // January of the next year.
        const std::int64_t last = DaysFromCivil(year, std::int64_t{rule.wMonth} + 1, 1) - 1;
        return last - (Weekday(last) - dow + 7) % 7;
    }
    return 0;
}

}  // namespace

std::int64_t TransitionMs(const TransitionRule& rule, int year) {
    const std::int64_t seconds =
        std::int64_t{rule.wHour} * 3600 + std::int64_t{rule.wMinute} * 60 + rule.wSecond;
    return TransitionDay(rule, year) * kMsPerDay + seconds * 1000;
}

double TransitionDate(const TransitionRule& rule, int year) { return OleFromLinearMs(TransitionMs(rule, year)); }

bool IsYearlyRule(const TransitionRule& rule) {
    return rule.wMonth >= 1 && rule.wMonth <= 12 && rule.wDay >= 1 && rule.wDay <= 5;
}

}  // namespace VYUtilities
