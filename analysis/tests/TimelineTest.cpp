// Timelines from several sources: one per driver, days seen twice counted once.
#include <gtest/gtest.h>

#include "TimelineBuilder.h"
#include "input/ActivityWords.h"

namespace corvane::analysis::test {
namespace {

// Packs one activity change. Bit 15 holds the slot, bit 14 the status, bit 13 card out and bits
// 11–12 the activity. The low 11 bits hold the minute of the day: 0 to 1439 fits below 2048.
std::uint16_t Word(int slot, bool status, bool cardOut, Activity a, int minute) {
    return static_cast<std::uint16_t>(slot << 15 | status << 14 | cardOut << 13 | static_cast<int>(a) << 11 | minute);
}

TEST(ActivityWords, CardOutIsUnknownUnlessEnteredByHand) {
    const std::uint16_t words[] = {Word(0, false, true, Activity::Work, 0), Word(0, true, true, Activity::Work, 60),
                                   Word(0, true, false, Activity::Driving, 120), Word(0, false, false, Activity::Rest, 120),
                                   Word(0, false, false, Activity::Availability, 1000)};
    std::vector<Period> p;
    std::vector<DataProblem> problems;
    // Changes at minutes 0, 60, 120, 120 and 1000 give four periods. A card out without a manual
    // entry gives Unknown from 0 to 60, then manual Work from 60 to 120. The empty driving is
    // dropped, leaving Rest from 120 to 1000, and Availability runs from 1000 to the day end
    // passed in.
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
        // File a holds what began before Wednesday 12:00 and file b what ended after Wednesday
        // 00:00, so Wednesday morning is in both files.
        if (p.begin < kMonday + 2 * kDay + 12 * H) a.periods.push_back(p);
        if (p.end > kMonday + 2 * kDay) b.periods.push_back(p);
    }
    // This Unknown overlaps b's known periods up to Friday. The merge matches the whole week, with
    // its 56 h of driving, only if known time wins over unknown and the shared morning is counted
    // once.
    a.periods.push_back({kMonday + 2 * kDay + 12 * H, kMonday + 4 * kDay, Activity::Unknown, false, false, {}});
    const auto drivers = set.Finish();
    ASSERT_EQ(drivers.size(), 1u);
    // The empty name from the second call does not replace the first.
    EXPECT_EQ(drivers[0].name, "Muster, Max");
    EXPECT_EQ(drivers[0].periods.size(), whole.periods.size());
    const CheckResult r = CheckDriversHours(drivers[0]);
    ASSERT_EQ(r.weeks.size(), 1u);
    EXPECT_EQ(r.weeks[0].driving, 56 * H);
    EXPECT_TRUE(r.findings.empty());
}

TEST(TimelineSet, FilesThatDisagreeAreNamed) {
    for (const Activity second : {Activity::Work, Activity::Driving}) {
        TimelineSet set;
        set.Driver("13:D1", "Muster, Max", "D1").periods.push_back({kMonday, kMonday + 8 * H, Activity::Work, false, false, {}});
        set.Driver("13:D1", "", "D1").sources = {"a.ddd", "b.ddd"};
        // The two files overlap from 04:00 to 08:00. Work against Work agrees. Driving against
        // Work gives one FilesDisagree over just that span, with the sources joined by ", ".
        set.Driver("13:D1", "", "D1").periods.push_back({kMonday + 4 * H, kMonday + 9 * H, second, false, false, {}});
        const auto drivers = set.Finish();
        ASSERT_EQ(drivers.size(), 1u);
        if (second == Activity::Work) {
            EXPECT_TRUE(drivers[0].problems.empty());
            continue;
        }
        ASSERT_EQ(drivers[0].problems.size(), 1u);
        EXPECT_EQ(drivers[0].problems[0].kind, ProblemKind::FilesDisagree);
        EXPECT_EQ(drivers[0].problems[0].begin, kMonday + 4 * H);
        EXPECT_EQ(drivers[0].problems[0].end, kMonday + 8 * H);
        EXPECT_EQ(drivers[0].problems[0].source, "a.ddd, b.ddd");
    }
}

// Compacting while collecting changes nothing in the result.
TEST(TimelineSet, CompactingKeepsTheResult) {
    TimelineBuilder week;
    for (int i = 0; i < 60; ++i) week.Day(9 * H);
    const DriverTimeline whole = week.Timeline();
    TimelineSet plain, compacted;
    for (int copy = 0; copy < 30; ++copy) {
        for (TimelineSet* set : {&plain, &compacted})
            for (const Period& p : whole.periods) set->Driver("13:D1", "Muster, Max", "D1").periods.push_back(p);
        // Compacting after each of the 30 copies must leave the same periods as merging all copies
        // at Finish, with the same begins and activities in the same order.
        compacted.Compact();
    }
    const auto a = plain.Finish(), b = compacted.Finish();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(a[0].periods.size(), b[0].periods.size());
    for (std::size_t i = 0; i < a[0].periods.size(); ++i) {
        EXPECT_EQ(a[0].periods[i].begin, b[0].periods[i].begin);
        EXPECT_EQ(a[0].periods[i].activity, b[0].periods[i].activity);
    }
}

}  // namespace
}  // namespace corvane::analysis::test
