// OLE Automation dates: the day count, the negative-date rule, the range, the text form.
#include "oledate/OleDate.h"
#include "oledate/OleDateText.h"
#include "values/TachoError.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VYUtilities {
namespace {

// Each case is checked both ways. Formatting the value must give the text, and parsing the text
// must give back exactly the value.
TEST(OleDate, MapsDatesToTheirDayValues) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "1899-12-30T00:00:00"},
        {1.0, "1899-12-31T00:00:00"},
        {2.0, "1900-01-01T00:00:00"},
        {0.75, "1899-12-30T18:00:00"},
        {45672.5, "2025-01-15T12:00:00"},
        {-1.0, "1899-12-29T00:00:00"},
        {-1.25, "1899-12-29T06:00:00"},  // before day 0 the fraction still counts forward
        {-2.5, "1899-12-28T12:00:00"},
        {-657434.0, "0100-01-01T00:00:00"},
        {2958465.0, "9999-12-31T00:00:00"},
    };
    // For negative values, the whole part counts days back from 1899-12-30 and the fraction is
    // added forward. So -2.5 is day -2 (1899-12-28) plus 12 hours.
    for (const Case& k : cases) {
        EXPECT_EQ(FormatOleDate(k.value), k.text) << k.value;
        EXPECT_DOUBLE_EQ(ParseOleDate(k.text).value(), k.value) << k.text;
    }
    // -0.5 is the same moment as 0.5.
    EXPECT_EQ(OleToLinearMs(-0.5), OleToLinearMs(0.5));
}

TEST(OleDate, LinearMillisecondsRunStraightAcrossDayZero) {
    // 1899-12-29 18:00 is -1.75 as an OLE date and 6 hours before day 0.
    EXPECT_EQ(OleToLinearMs(-1.75), -6 * 3'600'000);
    // The values include -36 h - 1 s, which lies on day -2, and both range ends. The round trip
    // must therefore hold on each side of zero and at the limits.
    for (std::int64_t ms : {std::int64_t{-6} * 3'600'000, std::int64_t{-36} * 3'600'000 - 1000, std::int64_t{0},
                            std::int64_t{1000}, kMinLinearMs, kMaxLinearMs}) {
        EXPECT_EQ(OleToLinearMs(OleFromLinearMs(ms)), ms) << ms;
    }
}

// One day past either end of the range, a huge value, both infinities and NaN must each raise
// TachoError number 6. ADD_FAILURE records any call that returns normally.
TEST(OleDate, OutsideTheRangeRaises6) {
    for (double bad : {-657435.0, 2958466.0, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        try {
            OleToLinearMs(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const VYTachoData::TachoError& e) {
            EXPECT_EQ(e.Number(), 6);
        }
    }
    // One millisecond past either linear limit is rejected as well.
    EXPECT_THROW(OleFromLinearMs(kMaxLinearMs + 1), VYTachoData::TachoError);
    EXPECT_THROW(OleFromLinearMs(kMinLinearMs - 1), VYTachoData::TachoError);
}

// Each accepted text must also format back to itself unchanged.
TEST(OleDateText, AcceptsOnlyRealDatesInTheFixedForm) {
    for (const char* good : {"2024-02-29T23:59:59", "0100-01-01T00:00:00", "9999-12-31T23:59:59"}) {
        ASSERT_TRUE(ParseOleDate(good)) << good;
        EXPECT_EQ(FormatOleDate(*ParseOleDate(good)), good);
    }
    // Rejected, in order: an empty text, a non-leap Feb 29, month 13, hour 24, minute 60, a space
    // separator, missing seconds, a zone suffix, a non-digit, a sign, and year 99, which is below
    // the range.
    for (const char* bad : {"", "2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00",
                            "2024-01-01T00:60:00", "2024-01-01 00:00:00", "2024-01-01T00:00", "0099-12-31T23:59:59",
                            "2024-01-01T00:00:00Z", "2024-0a-01T00:00:00", "+024-01-01T00:00:00"}) {
        EXPECT_FALSE(ParseOleDate(bad)) << bad;
    }
}

// The values lie 0.6 s and 0.4 s after 23:59:59. The first rounds up across midnight into the next
// month, and the second rounds down.
TEST(OleDateText, RoundsToTheNearestSecond) {
    const double noon = ParseOleDate("2025-06-30T23:59:59").value();
    EXPECT_EQ(FormatOleDate(noon + 0.6 / 86400), "2025-07-01T00:00:00");
    EXPECT_EQ(FormatOleDate(noon + 0.4 / 86400), "2025-06-30T23:59:59");
    // This value lies less than a second before 10000-01-01. The expected text shows that rounding
    // stays on the last second instead of leaving the range.
    EXPECT_EQ(FormatOleDate(2958465.99999999), "9999-12-31T23:59:59");
}

}  // namespace
}  // namespace VYUtilities
