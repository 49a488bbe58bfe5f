// How recorded days become timelines: what is known after the last entry,
// manual entries across days, damaged days, both card applications, VU days
// with seconds, distances and driving without a card.
#include <gtest/gtest.h>

#include "TimelineBuilder.h"
#include "input/ActivityWords.h"
#include "input/CardInput.h"
#include "input/VuDays.h"
#include "summary/DaySummary.h"

namespace corvane::analysis::test {
namespace {

std::uint16_t Word(int slot, bool status, bool cardOut, Activity a, int minute) {
    return static_cast<std::uint16_t>(slot << 15 | status << 14 | cardOut << 13 | static_cast<int>(a) << 11 | minute);
}
std::uint16_t In(Activity a, int minute) { return Word(0, false, false, a, minute); }
std::uint16_t Out(int minute) { return Word(0, false, true, Activity::Rest, minute); }
std::uint16_t Manual(Activity a, int minute) { return Word(0, true, true, a, minute); }

// Minutes per activity of each UTC day of the timeline, in Activity order.
std::vector<std::array<Time, kActivityCount>> Minutes(DriverTimeline t) {
    Normalise(t);
    std::vector<std::array<Time, kActivityCount>> out;
    for (const DaySummary& d : SummariseDays(t, LocalZone("UTC"))) {
        auto& m = out.emplace_back();
        for (int a = 0; a < kActivityCount; ++a) m[a] = d.time[a] / M;
    }
    return out;
}
Time Of(const std::array<Time, kActivityCount>& m, Activity a) { return m[static_cast<int>(a)]; }

DriverTimeline CardTimeline(std::vector<CardDay> days) {
    DriverTimeline t;
    AddCardDays(std::move(days), {}, "card.ddd", t);
    return t;
}

TEST(CardDays, NothingIsKnownAfterTheLastEntry) {
    // The last entry is driving at 12:16: the rest of the day is unknown.
    const auto m = Minutes(CardTimeline({{kMonday, {In(Activity::Rest, 0), In(Activity::Driving, 8 * 60), In(Activity::Rest, 11 * 60),
                                                    In(Activity::Driving, 12 * 60 + 16)}, 300}}));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(Of(m[0], Activity::Driving), 3 * 60);
    EXPECT_EQ(Of(m[0], Activity::Unknown), 24 * 60 - (12 * 60 + 16));
    // The same day followed by another: it runs to midnight.
    const auto two = Minutes(CardTimeline({{kMonday, {In(Activity::Rest, 0), In(Activity::Driving, 12 * 60 + 16)}, 300},
                                           {kMonday + kDay, {In(Activity::Rest, 0), Out(60)}, 0}}));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(Of(two[0], Activity::Driving), 24 * 60 - (12 * 60 + 16));
    EXPECT_EQ(Of(two[0], Activity::Unknown), 0);
}

TEST(CardDays, AManualEntryHoldsUntilTheNextRecord) {
    // Out on Monday at 18:00 with rest entered by hand, back on Thursday at 06:00.
    const auto m = Minutes(CardTimeline({{kMonday, {In(Activity::Work, 0), Manual(Activity::Rest, 18 * 60)}, 10},
                                         {kMonday + 3 * kDay, {Manual(Activity::Rest, 0), In(Activity::Work, 6 * 60)}, 0},
                                         {kMonday + 4 * kDay, {In(Activity::Rest, 0)}, 0}}));
    ASSERT_EQ(m.size(), 4u);  // Friday's only entry is its last: nothing known after it
    EXPECT_EQ(Of(m[0], Activity::Rest), 6 * 60);
    EXPECT_EQ(Of(m[1], Activity::Rest), 24 * 60);
    EXPECT_EQ(Of(m[2], Activity::Rest), 24 * 60);
    EXPECT_EQ(Of(m[3], Activity::Rest), 6 * 60);
    // Card out without an entry: the days between stay unknown.
    const auto out = Minutes(CardTimeline({{kMonday, {In(Activity::Work, 0), Out(18 * 60)}, 10},
                                           {kMonday + 3 * kDay, {In(Activity::Work, 6 * 60)}, 0},
                                           {kMonday + 4 * kDay, {In(Activity::Rest, 0)}, 0}}));
    EXPECT_EQ(Of(out[1], Activity::Unknown), 24 * 60);
}

struct Damage {
    std::string name;
    std::vector<CardDay> days;
    std::vector<ProblemKind> expected;
};

TEST(CardDays, DamagedDaysAreProblemsOfTheDay) {
    const std::vector<std::uint16_t> good{In(Activity::Rest, 0), In(Activity::Work, 480)};
    const Damage cases[] = {
        {"clean", {{kMonday, good, 0}, {kMonday + kDay, good, 0}}, {}},
        {"time runs backwards", {{kMonday, {In(Activity::Rest, 0), In(Activity::Work, 600), In(Activity::Driving, 300)}, 0}, {kMonday + kDay, good, 0}},
         {ProblemKind::TimeBackwards}},
        {"a change after 24:00", {{kMonday, {In(Activity::Rest, 0), In(Activity::Work, 1439), In(Activity::Driving, 1500)}, 0}, {kMonday + kDay, good, 0}},
         {ProblemKind::DayTooLong}},
        {"two records of one date", {{kMonday, good, 0}, {kMonday, {In(Activity::Driving, 0)}, 0}, {kMonday + kDay, good, 0}},
         {ProblemKind::DuplicateDay}},
        {"one record twice is no problem", {{kMonday, good, 0}, {kMonday, good, 0}, {kMonday + kDay, good, 0}}, {}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        DriverTimeline t = CardTimeline(c.days);
        std::vector<ProblemKind> kinds;
        for (const DataProblem& p : t.problems) {
            kinds.push_back(p.kind);
            EXPECT_EQ(p.begin, kMonday);
            EXPECT_EQ(p.end, kMonday + kDay);
            EXPECT_EQ(p.source, "card.ddd");
        }
        EXPECT_EQ(kinds, c.expected);
        EXPECT_LE(Minutes(t).size(), 2u);  // no day longer than 24 hours
    }
    // The record written last is the one kept.
    const auto m = Minutes(CardTimeline({{kMonday, good, 0}, {kMonday, {In(Activity::Driving, 0)}, 0}, {kMonday + kDay, good, 0}}));
    EXPECT_EQ(Of(m[0], Activity::Driving), 24 * 60);
}

TEST(CardDays, TheSecondApplicationWinsPerDayAndTheFirstKeepsItsOwnDays) {
    const std::vector<CardDay> first{{kMonday, {In(Activity::Work, 0)}, 10}, {kMonday + kDay, {In(Activity::Rest, 0)}, 20}};
    const std::vector<CardDay> second{{kMonday + kDay, {In(Activity::Driving, 0)}, 20}, {kMonday + 2 * kDay, {In(Activity::Rest, 0)}, 0}};
    std::vector<DataProblem> problems;
    const auto merged = MergeApplications(first, second, "card.ddd", problems);
    ASSERT_EQ(merged.size(), 3u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, ProblemKind::ApplicationsDisagree);
    EXPECT_EQ(problems[0].begin, kMonday + kDay);
    const auto m = Minutes(CardTimeline(merged));
    EXPECT_EQ(Of(m[0], Activity::Work), 24 * 60);     // only in the first application
    EXPECT_EQ(Of(m[1], Activity::Driving), 24 * 60);  // the second's record
    problems.clear();
    MergeApplications(second, second, "card.ddd", problems);
    EXPECT_TRUE(problems.empty());
}

TEST(ActivityWords, TheSlotOfAChangeIsKept) {
    const std::uint16_t words[] = {Word(1, true, false, Activity::Availability, 0), Word(0, true, false, Activity::Availability, 60)};
    std::vector<Period> p;
    std::vector<DataProblem> problems;
    AppendDayPeriods({kMonday, words, kMonday + kDay}, p, problems, "card");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0].coDriver && p[0].crew);
    EXPECT_FALSE(p[1].coDriver);
}

// A VU day with one driver whose card went in and out at times with seconds.
VuDay VuDayWith(Time midnight, std::int32_t odometer, Time insertion, Time withdrawal) {
    VuDay d;
    d.midnight = midnight;
    d.odometerMidnight = odometer;
    d.sessions.push_back({{"13:D1", "D1", "Muster, Max"}, 0, insertion, withdrawal, 1000, 1200});
    d.changes = {In(Activity::Rest, 0), In(Activity::Driving, 6 * 60 + 1), In(Activity::Rest, 10 * 60)};
    return d;
}

const DriverTimeline& Named(const std::vector<DriverTimeline>& all, const std::string& id) {
    for (const DriverTimeline& t : all)
        if (t.id == id) return t;
    throw std::runtime_error("no timeline " + id);
}

TEST(VuDays, SecondsOfInsertionLeaveNoSliverAndDistancesFallOnTheirDay) {
    TimelineSet set;
    VuDayReader reader("B-XY 1", "vu.ddd", set, kMonday + 2 * kDay + 12 * H + 30 * M + 17);
    reader.Add(VuDayWith(kMonday, 100000, kMonday + 6 * H + 1 * M + 42, kMonday + 20 * H + 15 * M + 9));
    reader.Add(VuDayWith(kMonday + kDay, 100350, kMonday + kDay + 6 * H + 1 * M + 5, kMonday + kDay + 20 * H + 0 * M + 59));
    reader.Add(VuDayWith(kMonday + 2 * kDay, 100500, kMonday + 2 * kDay + 6 * H + 1 * M + 5, 0));
    auto all = set.Finish();
    const DriverTimeline& driver = Named(all, "13:D1");
    const auto m = Minutes(driver);
    ASSERT_EQ(m.size(), 3u);
    for (const auto& day : m) {
        Time total = 0;
        for (Time x : day) total += x;
        EXPECT_EQ(total, 24 * 60);
    }
    EXPECT_EQ(Of(m[0], Activity::Unknown), 6 * 60 + 1 + 3 * 60 + 45);  // before insertion (06:01:42), after withdrawal (20:15:09)
    EXPECT_EQ(Of(m[1], Activity::Rest), 10 * 60);  // to the withdrawal at 20:00:59
    // The card still in at the download: known up to it (12:30), not to midnight.
    EXPECT_EQ(Of(m[2], Activity::Rest), 2 * 60 + 30);
    EXPECT_EQ(Of(m[2], Activity::Unknown), 6 * 60 + 1 + 11 * 60 + 30);

    // The vehicle's distance of a day: the odometer at its end less that at the end of the day before.
    const DriverTimeline& slot = Named(all, "vu:B-XY 1:1");
    LocalZone utc("UTC");
    const auto days = SummariseDays(slot, utc);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].distance, 0);
    EXPECT_EQ(days[1].distance, 350);
    EXPECT_EQ(days[2].distance, 150);
    // The slot itself is known up to the download.
    EXPECT_EQ(slot.End(), kMonday + 2 * kDay + 12 * H + 30 * M);
    EXPECT_TRUE(slot.problems.empty());
}

TEST(VuDays, DrivingWithTheDriverSlotEmpty) {
    TimelineSet set;
    VuDayReader reader("B-XY 1", "vu.ddd", set, 0);
    VuDay d = VuDayWith(kMonday, 100000, kMonday + 6 * H, kMonday + 8 * H + 30 * M);
    reader.Add(d);
    auto all = set.Finish();
    const DriverTimeline& slot = Named(all, "vu:B-XY 1:1");
    ASSERT_EQ(slot.problems.size(), 1u);
    EXPECT_EQ(slot.problems[0].kind, ProblemKind::DrivingWithoutCard);
    EXPECT_EQ(slot.problems[0].begin, kMonday + 8 * H + 30 * M);
    EXPECT_EQ(slot.problems[0].end, kMonday + 10 * H);
}

}  // namespace
}  // namespace corvane::analysis::test
