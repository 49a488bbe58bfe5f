/*
 * Checks FormatDateTime pattern letters on a leap-day instant and its zero-padding at day, epoch
 * and year boundaries.
 */
#include "values/DateFormat.h"

#include <gtest/gtest.h>

namespace VYTachoData {
namespace {

using namespace std::chrono;

TEST(ValuesDateFormat, PatternLettersOnOneInstant) {
    const sys_seconds t = sys_days{year{2024} / February / 29} + hours{7} + minutes{5} + seconds{9};
    struct Case {
        std::string_view pattern, expected;
    };
    // Single letters drop padding and case does not matter; yyy gives yy then a literal y, ddd
    // gives dd then d, and brackets stay literal.
    const Case cases[] = {
        {"dd.mm.yyyy hh:nn:ss", "29.02.2024 07:05:09"},
        {"d.m.yy h:n:s", "29.2.24 7:5:9"},
        {"DD.MM.YYYY HH:NN:SS", "29.02.2024 07:05:09"},
        {"yyyy-mm-ddThh:nn", "2024-02-29T07:05"},
        {"yyyymmdd", "20240229"},
        {"yyy", "24y"},
        {"y", "y"},
        {"ddd", "2929"},
        {"[hh]", "[07]"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(t, c.pattern), c.expected) << c.pattern;
}

TEST(ValuesDateFormat, DayBoundariesAndPadding) {
    EXPECT_EQ(FormatDateTime(sys_seconds{}, "dd.mm.yyyy hh:nn:ss"), "01.01.1970 00:00:00");
    EXPECT_EQ(FormatDateTime(sys_days{year{1999} / December / 31} + seconds{86399}, "yyyy-mm-dd hh:nn:ss"),
              "1999-12-31 23:59:59");
    // Day zero of the automation dates that TimeOfChange uses.
    EXPECT_EQ(FormatDateTime(sys_days{year{1899} / December / 30}, "yyyy-mm-dd"), "1899-12-30");
    // Year 5 pads to four digits, and yy keeps its last two.
    EXPECT_EQ(FormatDateTime(sys_days{year{5} / January / 2}, "yyyy yy"), "0005 05");
}

}  // namespace
}  // namespace VYTachoData
