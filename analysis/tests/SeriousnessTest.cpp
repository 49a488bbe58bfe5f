/*
 * Checks Classify at the edges of its bands. Each row gives a rule, a measured time, its limit and
 * the expected class, and one loop compares them all. A measured time equal to its limit is
 * Unclassified. The class then rises as the excess over a maximum, or the shortfall under a
 * minimum, grows.
 */
#include <gtest/gtest.h>

#include "TimelineBuilder.h"
#include "rules/Seriousness.h"

namespace corvane::analysis::test {
namespace {

struct Band {
    Rule rule;
    Time measured, limit;
    Seriousness expected;
};

TEST(Seriousness, BandEdges) {
    // The same excess falls in different bands under different limits. With 9 h, 10 h of driving
    // is SI and 13 h 30 is MSI; with 10 h, 11 h is SI and 15 h is MSI. Rests count the shortfall:
    // from 11 h, 10 h is MI and 8 h 29 is VSI; from 9 h, 7 h is still SI and 6 h 59 is VSI. A late
    // break stays VSI even at 20 h.
    const Band bands[] = {
        {Rule::DailyDriving, 9 * H, 9 * H, Seriousness::Unclassified},
        {Rule::DailyDriving, 9 * H + 59 * M, 9 * H, Seriousness::MI},
        {Rule::DailyDriving, 10 * H, 9 * H, Seriousness::SI},
        {Rule::DailyDriving, 11 * H, 9 * H, Seriousness::VSI},
        {Rule::DailyDriving, 13 * H + 29 * M, 9 * H, Seriousness::VSI},
        {Rule::DailyDriving, 13 * H + 30 * M, 9 * H, Seriousness::MSI},
        {Rule::DailyDriving, 10 * H + 59 * M, 10 * H, Seriousness::MI},
        {Rule::DailyDriving, 11 * H, 10 * H, Seriousness::SI},
        {Rule::DailyDriving, 12 * H, 10 * H, Seriousness::VSI},
        {Rule::DailyDriving, 15 * H, 10 * H, Seriousness::MSI},
        {Rule::WeeklyDriving, 59 * H + 59 * M, 56 * H, Seriousness::MI},
        {Rule::WeeklyDriving, 60 * H, 56 * H, Seriousness::SI},
        {Rule::WeeklyDriving, 65 * H, 56 * H, Seriousness::VSI},
        {Rule::WeeklyDriving, 70 * H, 56 * H, Seriousness::MSI},
        {Rule::FortnightlyDriving, 100 * H, 90 * H, Seriousness::SI},
        {Rule::FortnightlyDriving, 105 * H, 90 * H, Seriousness::VSI},
        {Rule::FortnightlyDriving, 112 * H + 29 * M, 90 * H, Seriousness::VSI},
        {Rule::FortnightlyDriving, 112 * H + 30 * M, 90 * H, Seriousness::MSI},
        {Rule::Break, 4 * H + 31 * M, 4 * H + 30 * M, Seriousness::MI},
        {Rule::Break, 5 * H, 4 * H + 30 * M, Seriousness::SI},
        {Rule::Break, 6 * H, 4 * H + 30 * M, Seriousness::VSI},
        {Rule::Break, 20 * H, 4 * H + 30 * M, Seriousness::VSI},
        {Rule::DailyRest, 11 * H, 11 * H, Seriousness::Unclassified},
        {Rule::DailyRest, 10 * H, 11 * H, Seriousness::MI},
        {Rule::DailyRest, 9 * H + 59 * M, 11 * H, Seriousness::SI},
        {Rule::DailyRest, 8 * H + 30 * M, 11 * H, Seriousness::SI},
        {Rule::DailyRest, 8 * H + 29 * M, 11 * H, Seriousness::VSI},
        {Rule::DailyRest, 9 * H, 9 * H, Seriousness::Unclassified},
        {Rule::DailyRest, 8 * H, 9 * H, Seriousness::MI},
        {Rule::DailyRest, 7 * H + 59 * M, 9 * H, Seriousness::SI},
        {Rule::DailyRest, 7 * H, 9 * H, Seriousness::SI},
        {Rule::DailyRest, 6 * H + 59 * M, 9 * H, Seriousness::VSI},
        {Rule::WeeklyRestsInTwoWeeks, 42 * H, 45 * H, Seriousness::MI},
        {Rule::WeeklyRestsInTwoWeeks, 41 * H + 59 * M, 45 * H, Seriousness::SI},
        {Rule::WeeklyRestsInTwoWeeks, 36 * H, 45 * H, Seriousness::SI},
        {Rule::WeeklyRestsInTwoWeeks, 35 * H + 59 * M, 45 * H, Seriousness::VSI},
        {Rule::WeeklyRestsInTwoWeeks, 22 * H, 24 * H, Seriousness::MI},
        {Rule::WeeklyRestsInTwoWeeks, 21 * H + 59 * M, 24 * H, Seriousness::SI},
        {Rule::WeeklyRestsInTwoWeeks, 19 * H + 59 * M, 24 * H, Seriousness::VSI},
        {Rule::WeeklyRestLate, 144 * H, 144 * H, Seriousness::Unclassified},
        {Rule::WeeklyRestLate, 147 * H, 144 * H, Seriousness::MI},
        {Rule::WeeklyRestLate, 147 * H + M, 144 * H, Seriousness::SI},
        {Rule::WeeklyRestLate, 155 * H + 59 * M, 144 * H, Seriousness::SI},
        {Rule::WeeklyRestLate, 156 * H, 144 * H, Seriousness::VSI},
        {Rule::WeeklyRestCompensation, 0, 10 * H, Seriousness::Unclassified},
    };
    // EXPECT keeps going after a mismatch, so every wrong row is reported, with the rule as its
    // number and both times in minutes.
    for (const Band& b : bands)
        EXPECT_EQ(Classify(b.rule, b.measured, b.limit), b.expected)
            << static_cast<int>(b.rule) << " " << b.measured / M << " min over " << b.limit / M;
}

}  // namespace
}  // namespace corvane::analysis::test
