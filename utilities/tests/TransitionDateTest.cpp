// Transition rules, name trimming and the Index sort.
#include "TestFiles.h"
#include "converter/TransitionDate.h"
#include "converter/ZoneList.h"
#include "oledate/OleDateText.h"

#include <gtest/gtest.h>

namespace VYUtilities::test {
namespace {

// TransitionDate places the wDay-th wDayOfWeek (0 = Sunday, 5 = last) of wMonth in the given year,
// at the rule's time. March 2024 starts on a Friday, so its second Sunday is the 10th. Feb 2023
// ends on Tuesday the 28th, so its last Thursday is the 23rd. Week 6 falls back to day 0, as week
// 0 does.
TEST(TransitionDate, FallsOnTheRuleDay) {
    struct Case {
        TransitionRule rule;
        int year;
        const char* expected;
    };
    // The minute and second are set after Rule, and the expected time shows that both are used.
    TransitionRule withMinutes = Rule(9, 6, 1, 23);
    withMinutes.wMinute = 59;
    withMinutes.wSecond = 30;
    const Case cases[] = {
        {Rule(3, 0, 2, 2), 2024, "2024-03-10T02:00:00"},
        {Rule(10, 0, 5, 3), 2024, "2024-10-27T03:00:00"},
        {Rule(11, 0, 1, 2), 2024, "2024-11-03T02:00:00"},
        {Rule(3, 0, 5, 2), 2024, "2024-03-31T02:00:00"},   // the 31st is the last Sunday itself
        {Rule(2, 4, 5, 0), 2024, "2024-02-29T00:00:00"},   // leap day, a Thursday
        {Rule(2, 4, 5, 0), 2023, "2023-02-23T00:00:00"},
        {Rule(12, 0, 5, 1), 2024, "2024-12-29T01:00:00"},  // last day of the year
        {Rule(9, 0, 1, 0), 2024, "2024-09-01T00:00:00"},   // the 1st is that weekday
        {Rule(9, 6, 4, 0), 2024, "2024-09-28T00:00:00"},
        {withMinutes, 2024, "2024-09-07T23:59:30"},
        {Rule(4, 0, 1, 3), 1900, "1900-04-01T03:00:00"},
        {Rule(10, 0, 0, 3), 2024, "1899-12-30T03:00:00"},  // week 0: day 0
        {Rule(10, 0, 6, 0), 2024, "1899-12-30T00:00:00"},
        {Rule(13, 0, 1, 0), 2024, "2025-01-05T00:00:00"},  // month 13 is January of the next year
        {Rule(3, 7, 2, 2), 2024, "2024-03-10T02:00:00"},   // weekday 7 counts as Sunday
    };
    for (const Case& k : cases) {
        EXPECT_EQ(FormatOleDate(TransitionDate(k.rule, k.year)), k.expected)
            << k.rule.wMonth << "/" << k.rule.wDay << "/" << k.rule.wDayOfWeek << " " << k.year;
    }
}

// NULs are removed anywhere in the text, not only at the end, and only spaces are trimmed at the
// ends, so a leading tab stays.
TEST(TrimName, DropsNulsAndOuterSpaces) {
    EXPECT_EQ(TrimName(std::string("  W. Europe\0 Standard Time \0\0", 30)), "W. Europe Standard Time");
    EXPECT_EQ(TrimName("   "), "");
    EXPECT_EQ(TrimName(""), "");
    EXPECT_EQ(TrimName("\tTab "), "\tTab");
}

// SortByIndex(list, first, last) sorts the inclusive positions by RegistryIndex and keeps the
// order of equal indexes. Sorting positions 1 to 4 (b10, c30, d10, e-5) gives e, b, d, c, with a
// and f untouched. A last position beyond the list leaves it as it is.
TEST(SortByIndex, SortsTheRangeAndKeepsEqualsInOrder) {
    std::vector<TimeZoneRecord> list;
    for (auto [index, key] : std::initializer_list<std::pair<int, const char*>>{
             {50, "a"}, {10, "b"}, {30, "c"}, {10, "d"}, {-5, "e"}, {99, "f"}}) {
        TimeZoneRecord r;
        r.RegistryIndex = index;
        r.KeyName = key;
        list.push_back(r);
    }
    auto keys = [&] {
        std::string s;
        for (const auto& r : list) s += r.KeyName;
        return s;
    };
    SortByIndex(list, 1, 4);
    EXPECT_EQ(keys(), "aebdcf");
    SortByIndex(list, 0, 5);
    EXPECT_EQ(keys(), "ebdcaf");
    SortByIndex(list, 0, 99);  // an invalid range changes nothing
    EXPECT_EQ(keys(), "ebdcaf");
}

// Encode writes little-endian, so -600 (0xFFFFFDA8) begins with A8, FD. Decode ignores bytes past
// kSize and reads missing ones as zero. The first 14 bytes hold the three biases and wYear, so
// wMonth reads 0.
TEST(Tzi, DecodesLittleEndianAndPadsShortValues) {
    const Tzi tzi{-600, 0, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2)};
    const auto bytes = tzi.Encode();
    EXPECT_EQ(bytes[0], 0xA8);
    EXPECT_EQ(bytes[1], 0xFD);
    EXPECT_EQ(bytes[14], 4);  // StandardDate.wMonth
    EXPECT_EQ(Tzi::Decode(bytes), tzi);
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.resize(60, 0xFF);
    EXPECT_EQ(Tzi::Decode(longer), tzi);
    const Tzi cut = Tzi::Decode(std::span(bytes).first(14));
    EXPECT_EQ(cut.Bias, -600);
    EXPECT_EQ(cut.DaylightBias, -60);
    EXPECT_EQ(cut.StandardDate.wMonth, 0);
    EXPECT_EQ(Tzi::Decode({}), Tzi{});
}

}  // namespace
}  // namespace VYUtilities::test
