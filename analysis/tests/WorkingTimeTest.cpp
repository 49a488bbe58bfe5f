// Working time under Directive 2002/15/EC at, just below and just above each limit.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TimelineBuilder.h"

namespace corvane::analysis::test {
namespace {

// One table row. build lays the timeline into the builder and rule picks which findings are
// compared. expected holds that rule's findings in order as (measured, limit) pairs; an empty list
// means the rule must find nothing.
struct Case {
    std::string name;
    std::function<void(TimelineBuilder&)> build;
    Rule rule;
    std::vector<std::pair<Time, Time>> expected;  // measured, limit
};

// Lays out weeks × days working days, each followed by rest that fills out seven days. Each day
// splits workPerDay round a 30-minute break, and the second half takes the remainder so odd
// amounts add up exactly. Example: 12 h gives 6 h work, 30 min rest, 6 h work and 11 h 30 rest,
// which is 24 h. workPerDay must stay at or below 23 h 30 for the day's rest to be non-negative.
void Weeks(TimelineBuilder& b, int weeks, Time workPerDay, int days) {
    for (int w = 0; w < weeks; ++w) {
        for (int d = 0; d < days; ++d) b.Work(workPerDay / 2).Rest(30 * M).Work(workPerDay - workPerDay / 2).Rest(24 * H - 30 * M - workPerDay);
        b.Rest((7 - days) * 24 * H);
    }
}

// Each case sits exactly at a limit or one minute past it. Weekly sums: 5 × 12 h = 60 h, 6 × 8 h =
// 48 h and 7 × 7 h = 49 h. The two night cases have the same shift, one starting at 0 and one at 6
// h, so only its position in the day differs.
const Case kCases[] = {
    {"60 h in a week", [](auto& b) { Weeks(b, 1, 12 * H, 5); }, Rule::WorkingWeek, {}},
    {"60 h 01 in a week", [](auto& b) {
         // Four days of 12 h, each padded with rest to 24 h; the fifth day adds one minute, so the
         // week totals 60 h 01.
         for (int d = 0; d < 4; ++d) b.Work(6 * H).Rest(30 * M).Work(6 * H).Rest(11 * H + 30 * M);
         b.Work(6 * H).Rest(30 * M).Work(6 * H + M).Rest(12 * H);
     },
     Rule::WorkingWeek, {{60 * H + M, 60 * H}}},
    {"48 h average over 17 weeks", [](auto& b) { Weeks(b, 17, 8 * H, 6); b.Work(H); }, Rule::WorkingAverage, {}},
    {"49 h average over 17 weeks", [](auto& b) { Weeks(b, 17, 7 * H, 7); b.Work(H); }, Rule::WorkingAverage, {{49 * H, 48 * H}}},
    {"6 h without a break", [](auto& b) { b.Rest(6 * H).Work(6 * H).Rest(12 * H); }, Rule::WorkWithoutBreak, {}},
    {"6 h 01 without a break", [](auto& b) { b.Rest(6 * H).Work(6 * H + M).Rest(12 * H); }, Rule::WorkWithoutBreak, {{6 * H + M, 6 * H}}},
    {"6 h 01 needs 30 minutes", [](auto& b) { b.Rest(6 * H).Work(6 * H + M).Rest(12 * H); }, Rule::WorkBreaks, {{0, 30 * M}}},
    {"30 minutes for 7 h", [](auto& b) { b.Rest(6 * H).Work(3 * H).Rest(30 * M).Work(4 * H).Rest(12 * H); }, Rule::WorkBreaks, {}},
    {"29 minutes for 7 h", [](auto& b) { b.Rest(6 * H).Work(3 * H).Rest(29 * M).Work(4 * H).Rest(12 * H); }, Rule::WorkBreaks, {{29 * M, 30 * M}}},
    {"two parts of 15 minutes", [](auto& b) { b.Rest(6 * H).Work(3 * H).Rest(15 * M).Work(3 * H).Rest(15 * M).Work(H).Rest(12 * H); },
     Rule::WorkBreaks, {}},
    {"14 minutes is no part of a break", [](auto& b) { b.Rest(6 * H).Work(3 * H).Rest(14 * M).Work(3 * H + 30 * M).Rest(12 * H); },
     Rule::WorkBreaks, {{0, 30 * M}}},
    {"45 minutes for 9 h 01", [](auto& b) { b.Rest(6 * H).Work(4 * H).Rest(45 * M).Work(5 * H + M).Rest(12 * H); }, Rule::WorkBreaks, {}},
    {"44 minutes for 9 h 01", [](auto& b) { b.Rest(6 * H).Work(4 * H).Rest(44 * M).Work(5 * H + M).Rest(12 * H); }, Rule::WorkBreaks,
     {{44 * M, 45 * M}}},
    {"availability is neither work nor break", [](auto& b) {
         // Expects one run of 6 h 01, which is 4 h + 2 h 01. The 2 h of availability neither
         // breaks the run nor counts towards it.
         b.Rest(6 * H).Work(4 * H).Do(Activity::Availability, 2 * H).Work(2 * H + M).Rest(12 * H);
     },
     Rule::WorkWithoutBreak, {{6 * H + M, 6 * H}}},
    {"night work 10 h", [](auto& b) { b.Work(3 * H).Rest(30 * M).Work(4 * H).Rest(30 * M).Work(3 * H).Rest(14 * H); }, Rule::NightWork, {}},
    {"night work 10 h 01", [](auto& b) { b.Work(3 * H).Rest(30 * M).Work(4 * H).Rest(30 * M).Work(3 * H + M).Rest(14 * H); },
     Rule::NightWork, {{10 * H + M, 10 * H}}},
    {"10 h 01 by day", [](auto& b) { b.Rest(6 * H).Work(3 * H).Rest(30 * M).Work(4 * H).Rest(30 * M).Work(3 * H + M).Rest(8 * H); },
     Rule::NightWork, {}},
};

class WorkingTime : public testing::TestWithParam<Case> {};

TEST_P(WorkingTime, KnownAnswer) {
    TimelineBuilder b;
    GetParam().build(b);
    std::vector<Finding> found;
    // Only findings of the case's rule are kept, so other rules tripped by the same timeline do
    // not change the count.
    for (const Finding& f : CheckDriversHours(b.Timeline(), true).workingTime)
        if (f.rule == GetParam().rule) found.push_back(f);
    // ASSERT rather than EXPECT stops the test here, so the loop below never indexes past either
    // vector.
    ASSERT_EQ(found.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].measured, GetParam().expected[i].first) << i;
        EXPECT_EQ(found[i].limit, GetParam().expected[i].second) << i;
        // Night time is national law's: a night-work finding says so.
        EXPECT_EQ(found[i].dependsOnOutsideData, found[i].rule == Rule::NightWork);
    }
}

// Test names may hold only letters, digits and '_', so every other character becomes '_' ("60 h 01
// in a week" becomes "60_h_01_in_a_week"). The cast keeps negative chars out of std::isalnum.
INSTANTIATE_TEST_SUITE_P(Table, WorkingTime, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// 61 h of unbroken work passes several limits, yet the plain Check() must report no working-time
// findings.
TEST(WorkingTime, OnlyWhereAskedFor) { EXPECT_TRUE(TimelineBuilder().Work(61 * H).Check().workingTime.empty()); }

}  // namespace
}  // namespace corvane::analysis::test
