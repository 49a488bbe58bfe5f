// Timelines from several sources: one per driver, days seen twice counted once.
#include <gtest/gtest.h>

#include "TimelineBuilder.h"
#include "input/ActivityWords.h"

namespace corvane::analysis::test {
namespace {

std::uint16_t Word(int slot, bool status, bool cardOut, Activity a, int minute) {
    return static_cast<std::uint16_t>(slot << 15 | status << 14 | cardOut << 13 | static_cast<int>(a) << 11 | minute);
}

TEST(ActivityWords, CardOutIsUnknownUnlessEnteredByHand) {
    const std::uint16_t words[] = {Word(0, false, true, Activity::Work, 0), Word(0, true, true, Activity::Work, 60),
                                   Word(0, true, false, Activity::Driving, 120), Word(0, false, false, Activity::Rest, 120),
                                   Word(0, false, false, Activity::Availability, 1000)};
    std::vector<Period> p;
    std::vector<DataProblem> problems;
    AppendDayPeriods({kMonday, words, kMonday + kDay}, p, problems, "card");
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(p.size(), 4u);  // the zero-length driving is left out
    EXPECT_EQ(p[0].activity, Activity::Unknown);
    EXPECT_EQ(p[1].activity, Activity::Work);
    EXPECT_TRUE(p[1].manual);
    EXPECT_EQ(p[2].activity, Activity::Rest);
    EXPECT_EQ(p[2].begin, kMonday + 120 * M);
    EXPECT_EQ(p[3].end, kMonday + kDay);
}

TEST(TimelineSet, AWeekFromTwoFilesCountsEachDayOnce) {
    TimelineBuilder week;
    week.Day(10 * H).Day(10 * H);
    for (int i = 0; i < 4; ++i) week.Day(9 * H);
    week.Rest(24 * H);
    const DriverTimeline whole = week.Timeline();

    // The first file ends on Thursday, the second starts on Wednesday;
    // the first knows nothing of Wednesday afternoon.
    TimelineSet set;
    DriverTimeline& a = set.Driver("13:D1", "Muster, Max", "D1");
    DriverTimeline& b = set.Driver("13:D1", "", "D1");
    for (const Period& p : whole.periods) {
        if (p.begin < kMonday + 2 * kDay + 12 * H) a.periods.push_back(p);
        if (p.end > kMonday + 2 * kDay) b.periods.push_back(p);
    }
    a.periods.push_back({kMonday + 2 * kDay + 12 * H, kMonday + 4 * kDay, Activity::Unknown, false, false, {}});
    const auto drivers = set.Finish();
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_EQ(drivers[0].name, "Muster, Max");
    EXPECT_EQ(drivers[0].periods.size(), whole.periods.size());
    const CheckResult r = CheckDriversHours(drivers[0]);
    ASSERT_EQ(r.weeks.size(), 1u);
    EXPECT_EQ(r.weeks[0].driving, 56 * H);
    EXPECT_TRUE(r.findings.empty());
}

}  // namespace
}  // namespace corvane::analysis::test
