// Drivers' hours checks on timelines with known answers: each rule at, just
// below and just above its limit.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TimelineBuilder.h"

namespace corvane::analysis::test {
namespace {

// One table row: a recipe run on a fresh builder from kMonday, the one rule whose findings are
// compared, and the expected (measured, limit) pair of each finding in the order the check returns
// them. An empty list means the rule must find nothing. Pairs are in seconds, except for
// ReducedDailyRests, where {4, 3} is a count of rests against the count allowed.
struct Case {
    std::string name;
    std::function<void(TimelineBuilder&)> build;
    Rule rule;
    std::vector<std::pair<Time, Time>> expected;  // measured, limit of each finding of the rule
};

// Each call appends after the one before, because all calls share the builder's running time.
void Repeat(TimelineBuilder& b, int n, const std::function<void(TimelineBuilder&)>& f) {
    for (int i = 0; i < n; ++i) f(b);
}

// Monday to Friday's end of work, the weekly rest, then work up to the next Monday.
void Week(TimelineBuilder& b, Time weeklyRest) {
    Repeat(b, 4, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
    // Four days of 24 h and Friday's 10 h end at Friday 10:00. The final work of 62 h less the
    // rest fills the week to exactly 168 h, so consecutive calls each start on a Monday 00:00.
    // With 45 h, the rest runs to Sunday 07:00 and 17 h of work follow. The rest must stay at most
    // 62 h, or the work length turns negative.
    b.Work(10 * H).Rest(weeklyRest).Work(62 * H - weeklyRest);
}
// A week with a regular weekly rest and, on Thursday, one long daily rest.
void WeekWithLongDailyRest(TimelineBuilder& b, Time dailyRest) {
    Repeat(b, 3, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
    // Thursday's work ends where the long rest must end, at Friday 00:00, so a 19 h rest follows 5
    // h of work. The 10 h of work, the 45 h rest and the 17 h of work after it again make the week
    // 168 h.
    b.Work(24 * H - dailyRest).Rest(dailyRest).Work(10 * H).Rest(45 * H).Work(17 * H);
}

// In the third-extension row, the two 10 h days use up the week's extensions, so 9 h 01 on the
// third day is measured against 9 h.
const Case kCases[] = {
    // Art. 6(1): 9 h, twice a week 10 h.
    {"daily driving 9 h", [](auto& b) { b.Day(9 * H).Day(9 * H); }, Rule::DailyDriving, {}},
    {"two extensions of 10 h", [](auto& b) { b.Day(10 * H).Day(10 * H).Day(9 * H); }, Rule::DailyDriving, {}},
    {"third extension", [](auto& b) { b.Day(10 * H).Day(10 * H).Day(9 * H + M); }, Rule::DailyDriving, {{9 * H + M, 9 * H}}},
    {"extension of 10 h 01", [](auto& b) { b.Day(10 * H + M); }, Rule::DailyDriving, {{10 * H + M, 10 * H}}},
    {"extensions count per week", [](auto& b) { b.Day(10 * H).Day(10 * H).Day(0).Day(0).Day(0).Day(0).Day(0).Day(10 * H); },
     Rule::DailyDriving, {}},
    // Art. 7: 45 minutes, or 15 then 30, after 4 h 30.
    {"break after 4 h 30", [](auto& b) { b.Drive(4 * H + 30 * M).Rest(45 * M).Drive(H).Rest(17 * H + 45 * M); }, Rule::Break, {}},
    {"break after 4 h 31", [](auto& b) { b.Drive(4 * H + 31 * M).Rest(45 * M).Drive(H).Rest(17 * H); }, Rule::Break,
     {{4 * H + 31 * M, 4 * H + 30 * M}}},
    {"break of 44 minutes", [](auto& b) { b.Drive(4 * H + 30 * M).Rest(44 * M).Drive(10 * M).Rest(18 * H); }, Rule::Break,
     {{4 * H + 40 * M, 4 * H + 30 * M}}},
    {"split break 15 then 30", [](auto& b) { b.Drive(2 * H).Rest(15 * M).Drive(2 * H + 30 * M).Rest(30 * M).Drive(2 * H).Rest(16 * H); },
     Rule::Break, {}},
    {"split break 30 then 30", [](auto& b) { b.Drive(2 * H).Rest(30 * M).Drive(2 * H + 30 * M).Rest(30 * M).Drive(2 * H).Rest(16 * H); },
     Rule::Break, {}},
    {"30 then 15 does not split", [](auto& b) { b.Drive(2 * H).Rest(30 * M).Drive(2 * H).Rest(15 * M).Drive(H).Work(M).Rest(45 * M).Rest(17 * H); },
     Rule::Break, {{5 * H, 4 * H + 30 * M}}},
    {"crew: a break in the co-driver slot while the other drives", [](auto& b) {
         // The driving and the 45 minutes of availability are both recorded with crew set, and the
         // availability is in the co-driver slot. That pause counts as the break, so there is no
         // finding.
         b.Do(Activity::Driving, 4 * H + 30 * M, true).Do(Activity::Availability, 45 * M, true, true).Do(Activity::Driving, 4 * H, true).Rest(14 * H);
     },
     Rule::Break, {}},
    {"crew: 44 minutes in the co-driver slot", [](auto& b) {
         // One minute short of 45, the pause is no break at all, and the measured driving runs on
         // across it: 4 h 30 + 4 h = 8 h 30.
         b.Do(Activity::Driving, 4 * H + 30 * M, true).Do(Activity::Availability, 44 * M, true, true).Do(Activity::Driving, 4 * H, true).Rest(14 * H);
     },
     Rule::Break, {{8 * H + 30 * M, 4 * H + 30 * M}}},
    {"crew: availability in the driver slot is no break", [](auto& b) {
         // As above but with coDriver false: availability in the driver slot does not break the
         // driving.
         b.Do(Activity::Driving, 4 * H + 30 * M, true).Do(Activity::Availability, 45 * M, true).Do(Activity::Driving, 4 * H, true).Rest(14 * H);
     },
     Rule::Break, {{8 * H + 30 * M, 4 * H + 30 * M}}},
    {"co-driver slot without crew is no break", [](auto& b) {
         // The co-driver slot without crew is not enough either; availability counts as a break
         // only with both flags set.
         b.Drive(4 * H + 30 * M).Do(Activity::Availability, 45 * M, false, true).Drive(4 * H).Rest(14 * H);
     },
     Rule::Break, {{8 * H + 30 * M, 4 * H + 30 * M}}},
    {"single: availability is no break", [](auto& b) { b.Drive(4 * H + 30 * M).Do(Activity::Availability, 45 * M).Drive(4 * H).Rest(14 * H); },
     Rule::Break, {{8 * H + 30 * M, 4 * H + 30 * M}}},
    // Art. 8(2): 11 h within 24 h, 9 h reduced, 3 + 9 split.
    {"daily rest 11 h", [](auto& b) { b.Work(13 * H).Rest(11 * H).Work(H); }, Rule::DailyRest, {}},
    {"reduced daily rest 10 h 59", [](auto& b) { b.Work(13 * H + M).Rest(10 * H + 59 * M).Work(H); }, Rule::DailyRest, {}},
    {"reduced daily rest 9 h", [](auto& b) { b.Work(15 * H).Rest(9 * H).Work(H); }, Rule::DailyRest, {}},
    {"daily rest 8 h 59", [](auto& b) { b.Work(15 * H + M).Rest(10 * H).Work(H); }, Rule::DailyRest, {{8 * H + 59 * M, 9 * H}}},
    {"split daily rest 3 + 9", [](auto& b) { Repeat(b, 5, [](auto& d) { d.Work(4 * H).Rest(3 * H).Work(8 * H).Rest(9 * H); }); b.Work(H); },
     Rule::ReducedDailyRests, {}},
    {"split daily rest 2 h 59 + 9", [](auto& b) { b.Work(4 * H).Rest(2 * H + 59 * M).Work(8 * H + M).Rest(9 * H).Work(H); },
     Rule::DailyRest, {}},
    {"crew: 9 h within 30 h", [](auto& b) { b.Do(Activity::Work, 20 * H, true).Rest(9 * H).Work(H).Rest(24 * H); }, Rule::DailyRest, {}},
    {"crew: 8 h 59 within 30 h", [](auto& b) { b.Do(Activity::Work, 21 * H + M, true).Rest(9 * H).Work(H).Rest(24 * H); },
     Rule::DailyRest, {{8 * H + 59 * M, 9 * H}}},
    {"single: 9 h after 20 h", [](auto& b) { b.Work(20 * H).Rest(9 * H).Work(H).Rest(24 * H); }, Rule::DailyRest, {{4 * H, 9 * H}}},
    // Art. 8(4): three reduced daily rests between weekly rests.
    {"three reduced daily rests", [](auto& b) { Repeat(b, 3, [](auto& d) { d.Work(14 * H).Rest(10 * H); }); b.Work(13 * H).Rest(11 * H).Work(H); },
     Rule::ReducedDailyRests, {}},
    {"four reduced daily rests", [](auto& b) { Repeat(b, 4, [](auto& d) { d.Work(14 * H).Rest(10 * H); }); b.Work(H); },
     Rule::ReducedDailyRests, {{4, 3}}},
    {"weekly rest resets the count", [](auto& b) {
         Repeat(b, 3, [](auto& d) { d.Work(14 * H).Rest(10 * H); });
         // The 45 h rest is a weekly rest, so the count of reduced daily rests restarts after it,
         // and neither group of three reaches four.
         b.Work(H).Rest(45 * H);
         Repeat(b, 3, [](auto& d) { d.Work(14 * H).Rest(10 * H); });
         b.Work(H);
     },
     Rule::ReducedDailyRests, {}},
    // Art. 6(2), 6(3): 56 h a week, 90 h in two weeks.
    {"weekly driving 56 h", [](auto& b) { b.Day(10 * H).Day(10 * H); Repeat(b, 4, [](auto& d) { d.Day(9 * H); }); b.Rest(24 * H); },
     Rule::WeeklyDriving, {}},
    {"weekly driving 56 h 01", [](auto& b) { b.Day(10 * H).Day(10 * H); Repeat(b, 3, [](auto& d) { d.Day(9 * H); }); b.Day(9 * H + M).Rest(24 * H); },
     Rule::WeeklyDriving, {{56 * H + M, 56 * H}}},
    {"two weeks 90 h", [](auto& b) {
         // Week one drives 10 + 10 + 4 × 9 = 56 h in six days, and the 24 h rest brings it to the
         // next Monday 00:00.
         b.Day(10 * H).Day(10 * H); Repeat(b, 4, [](auto& d) { d.Day(9 * H); }); b.Rest(24 * H);
         // Week two adds 3 × 9 + 7 = 34 h, so the fortnight holds exactly 90 h.
         Repeat(b, 3, [](auto& d) { d.Day(9 * H); }); b.Day(7 * H).Rest(72 * H);
     },
     Rule::FortnightlyDriving, {}},
    {"two weeks 90 h 01", [](auto& b) {
         b.Day(10 * H).Day(10 * H); Repeat(b, 4, [](auto& d) { d.Day(9 * H); }); b.Rest(24 * H);
         // One more minute on the last day makes 90 h 01, the single finding.
         Repeat(b, 3, [](auto& d) { d.Day(9 * H); }); b.Day(7 * H + M).Rest(72 * H);
     },
     Rule::FortnightlyDriving, {{90 * H + M, 90 * H}}},
    // Art. 8(6): the weekly rest starts within six 24-hour periods.
    {"weekly rest after 144 h", [](auto& b) {
         // The 45 h rest ends Tuesday 21:00. The 11 h daily rests are not weekly rests, so 5 × 24
         // h + 24 h puts the next weekly rest exactly 144 h later.
         b.Rest(45 * H); Repeat(b, 5, [](auto& d) { d.Work(13 * H).Rest(11 * H); }); b.Work(24 * H).Rest(45 * H).Work(H);
     },
     Rule::WeeklyRestLate, {}},
    {"weekly rest after 144 h 01", [](auto& b) {
         // Work of 24 h 01 moves the start of the weekly rest to 144 h 01 after the last one
         // ended.
         b.Rest(45 * H); Repeat(b, 5, [](auto& d) { d.Work(13 * H).Rest(11 * H); }); b.Work(24 * H + M).Rest(45 * H).Work(H);
     },
     Rule::WeeklyRestLate, {{144 * H + M, 144 * H}}},
    // A long stretch without a weekly rest misses one every 168 hours.
    {"four weeks without a weekly rest", [](auto& b) { b.Work(H); Repeat(b, 28, [](auto& d) { d.Work(13 * H).Rest(11 * H); }); },
     Rule::WeeklyRestLate, {{168 * H, 144 * H}, {168 * H, 144 * H}, {168 * H, 144 * H}, {158 * H, 144 * H}}},
    // Art. 8(6) first subparagraph with 8(9): two regular, or a regular and a reduced, in any two weeks.
    {"two regular weekly rests", [](auto& b) { Week(b, 45 * H); Week(b, 45 * H); b.Work(H); }, Rule::WeeklyRestsInTwoWeeks, {}},
    {"regular then reduced of 24 h", [](auto& b) { Week(b, 45 * H); Week(b, 24 * H); b.Work(H); }, Rule::WeeklyRestsInTwoWeeks, {}},
    {"regular then 23 h 59", [](auto& b) { Week(b, 45 * H); Week(b, 23 * H + 59 * M); b.Work(H); }, Rule::WeeklyRestsInTwoWeeks,
     {{23 * H + 59 * M, 24 * H}}},
    {"two reduced weekly rests in a row", [](auto& b) { Week(b, 24 * H); Week(b, 24 * H); b.Work(H); }, Rule::WeeklyRestsInTwoWeeks,
     {{24 * H, 45 * H}}},
    {"44 h 59 then 24 h", [](auto& b) { Week(b, 44 * H + 59 * M); Week(b, 24 * H); b.Work(H); }, Rule::WeeklyRestsInTwoWeeks,
     {{44 * H + 59 * M, 45 * H}}},
    {"a rest across the weeks counts where it is needed", [](auto& b) {
         Repeat(b, 6, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
         b.Work(10 * H).Rest(45 * H);  // Sunday 10:00 to Tuesday 07:00
         Repeat(b, 4, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
         // After four more days ending Saturday 07:00, week two's own rest is the 24 h from
         // Saturday 17:00, and the 7 h of work reach Monday 00:00. The 45 h rest that began on
         // Sunday counts for week one, which has no other, so each week has one rest.
         b.Work(10 * H).Rest(24 * H).Work(7 * H);
         Week(b, 45 * H);
         b.Work(H);
     },
     Rule::WeeklyRestsInTwoWeeks, {}},
    {"a rest across the weeks counts in one of them only", [](auto& b) {
         Repeat(b, 6, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
         b.Work(10 * H).Rest(45 * H);
         // Five days end Sunday 07:00, and 17 h of work reach Monday 00:00. The 45 h rest
         // straddling the weeks counts only in week one, so week two's longest rest is a 14 h
         // daily rest, measured against the 24 h of a reduced weekly rest.
         Repeat(b, 5, [](auto& d) { d.Work(10 * H).Rest(14 * H); });
         b.Work(17 * H);
         Week(b, 45 * H);
         b.Work(H);
     },
     Rule::WeeklyRestsInTwoWeeks, {{14 * H, 24 * H}}},
    // Art. 8(6b), 8(7): a reduction compensated en bloc before the end of the third week following.
    {"compensated with a weekly rest", [](auto& b) { Week(b, 35 * H); Week(b, 55 * H); Week(b, 45 * H); Week(b, 45 * H); b.Work(H); },
     Rule::WeeklyRestCompensation, {}},
    {"compensation short by a minute", [](auto& b) { Week(b, 35 * H); Week(b, 54 * H + 59 * M); Week(b, 45 * H); Week(b, 45 * H); b.Work(H); },
     Rule::WeeklyRestCompensation, {{9 * H + 59 * M, 10 * H}}},
    {"compensation after the third week", [](auto& b) { Week(b, 35 * H); Repeat(b, 3, [](auto& d) { Week(d, 45 * H); }); Week(b, 55 * H); b.Work(H); },
     Rule::WeeklyRestCompensation, {{5 * H, 10 * H}}},  // the best on offer: a 14-hour daily rest, 5 hours past 9
    {"compensated with a daily rest of 19 h", [](auto& b) { Week(b, 35 * H); WeekWithLongDailyRest(b, 19 * H); Week(b, 45 * H); Week(b, 45 * H); b.Work(H); },
     Rule::WeeklyRestCompensation, {}},
    {"a daily rest of 18 h 59 falls short", [](auto& b) {
         // A 35 h rest falls 10 h short of 45 h. A daily rest compensates only with its time
         // beyond 9 h: 18 h 59 − 9 h = 9 h 59 against the 10 h owed. A 19 h rest gives exactly 10
         // h.
         Week(b, 35 * H); WeekWithLongDailyRest(b, 18 * H + 59 * M); Week(b, 45 * H); Week(b, 45 * H); b.Work(H);
     },
     Rule::WeeklyRestCompensation, {{9 * H + 59 * M, 10 * H}}},
    // Art. 9(1): a rest interrupted by a ferry or train crossing.
    {"ferry crossing joins the rest", [](auto& b) { b.Work(13 * H).Rest(6 * H).Mark(kFerryTrainBegin).Work(30 * M).Rest(5 * H).Work(H); },
     Rule::DailyRest, {}},
    {"without the crossing mark", [](auto& b) { b.Work(13 * H).Rest(6 * H).Work(30 * M).Rest(5 * H).Work(H); },
     Rule::DailyRest, {{6 * H, 9 * H}}},
    {"interruption over one hour", [](auto& b) { b.Work(13 * H).Rest(6 * H).Mark(kFerryTrainBegin).Work(61 * M).Rest(5 * H).Work(H); },
     Rule::DailyRest, {{6 * H, 9 * H}}},
    // Art. 9(3): driving out of scope is other work.
    {"driving out of scope", [](auto& b) { b.Mark(kOutOfScopeBegin).Drive(4 * H).Work(M).Rest(45 * M).Drive(7 * H).Mark(kOutOfScopeEnd).Rest(13 * H); },
     Rule::DailyDriving, {}},
    {"the same driving in scope", [](auto& b) { b.Drive(4 * H).Work(M).Rest(45 * M).Drive(7 * H).Rest(13 * H); },
     Rule::Break, {{7 * H, 4 * H + 30 * M}}},
};

// Parameterised suite: one KnownAnswer test per kCases row.
class Rules : public testing::TestWithParam<Case> {};

TEST_P(Rules, KnownAnswer) {
    TimelineBuilder b;
    GetParam().build(b);
    // Only findings of the row's rule are compared, so other rules broken by the same timeline do
    // not affect the row.
    const auto found = Of(b.Check(), GetParam().rule);
    // The assertion stops the test on a count mismatch before the loop can index past the shorter
    // list, and each check's << i names the finding that differs.
    ASSERT_EQ(found.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].measured, GetParam().expected[i].first) << i;
        EXPECT_EQ(found[i].limit, GetParam().expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Rules, testing::ValuesIn(kCases), [](const auto& info) {
    // Test names allow only letters, digits and underscores, so "crew: 9 h within 30 h" becomes
    // "crew__9_h_within_30_h". The cast to unsigned char keeps std::isalnum defined for negative
    // char values.
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(Rules, UnknownTimeCountsAsRestButIsUndecided) {
    TimelineBuilder b;
    // The 11 h of unknown time, taken as rest, meets the 11 h daily rest, so no finding is made.
    // The gap is still recorded as undecided, with its 11 h.
    b.Work(13 * H).Unknown(11 * H).Work(H);
    const CheckResult r = b.Check();
    EXPECT_TRUE(Of(r, Rule::DailyRest).empty());
    ASSERT_EQ(r.undecided.size(), 1u);
    EXPECT_EQ(r.undecided[0].unknown, 11 * H);
}

TEST(Rules, FindingsCarryPeriodAndClass) {
    TimelineBuilder b;
    // Eleven hours of driving on Monday, in stints of 4 h 30 + 4 h 30 + 2 h. SI is the class
    // Classify gives for 11 h against a 10 h limit.
    b.Day(11 * H);
    const auto found = Of(b.Check(), Rule::DailyDriving);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].begin, kMonday);
    EXPECT_EQ(found[0].seriousness, Seriousness::SI);
}

}  // namespace
}  // namespace corvane::analysis::test
