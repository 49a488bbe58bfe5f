/*
 * Checks how Datef reads a four-byte BCD date: two year bytes, then month, then day. setValue
 * accepts any four bytes. ToString formats the date with a pattern, and raises
 * kInvalidProcedureCall when the bytes are not a real calendar date or no value was ever set.
 * Year, Month and Day return BCDString objects that stay the same objects across later setValue
 * calls.
 */
#include "values/Datef.h"

#include <gtest/gtest.h>

#include "ErrorNumber.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

// setValue does not validate the date, so this helper never raises; it lets every case be written
// as one line.
Datef DateOf(Bytes raw) {
    Datef date;
    date.setValue(raw);
    return date;
}

TEST(ValuesDatef, FormatsTheBcdDate) {
    struct Case {
        Bytes raw;
        std::string_view pattern, expected;
    };
    // The first two rows trace as follows. The bytes 20 24 02 29 give the year 2024, month 02 and
    // day 29. Single-letter d and m drop the leading zero ("29 2"), and hh:nn yields 00:00 because
    // a Datef carries no time.
    const Case cases[] = {
        {{0x20, 0x24, 0x02, 0x29}, "dd.mm.yyyy", "29.02.2024"},
        {{0x20, 0x24, 0x02, 0x29}, "d m yyyy hh:nn", "29 2 2024 00:00"},
        {{0x19, 0x99, 0x12, 0x31}, "yyyy-mm-dd", "1999-12-31"},
        {{0x20, 0x00, 0x01, 0x01}, "yy", "00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateOf(c.raw).ToString(c.pattern), c.expected) << c.expected;
}

// Each row is accepted by setValue. Only ToString fails, because the BCD bytes name no real date
// (day 31 in April, month 13 or 0) or hold a nibble above 9 (0x2A).
TEST(ValuesDatef, NonDecimalDigitsOrMissingDatesRaise5) {
    const Bytes bad[] = {
        {0x00, 0x00, 0x00, 0x00},  // no date
        {0x20, 0x23, 0x02, 0x29},  // not a leap year
        {0x20, 0x24, 0x04, 0x31},
        {0x20, 0x24, 0x13, 0x01},
        {0x20, 0x24, 0x00, 0x01},
        {0x20, 0x2A, 0x01, 0x01},
        {0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& raw : bad) {
        const Datef date = DateOf(raw);
        EXPECT_EQ(ErrorNumberOf([&] { date.ToString("dd.mm.yyyy"); }), kInvalidProcedureCall)
            << static_cast<int>(raw[1]) << "/" << static_cast<int>(raw[2]) << "/" << static_cast<int>(raw[3]);
    }
    // A Datef whose value was never set fails the same way as an all-zero date.
    EXPECT_EQ(ErrorNumberOf([] { Datef().ToString("dd.mm.yyyy"); }), kInvalidProcedureCall);
}

TEST(ValuesDatef, PartsAreSharedBcdStrings) {
    Datef date;
    // The pointer taken before any value exists must be the object that later shows "2024".
    const auto year = date.Year();
    date.setValue(Bytes{0x20, 0x24, 0x02, 0x29});
    EXPECT_EQ(date.Year(), year);
    EXPECT_EQ(year->ToString(), "2024");
    EXPECT_EQ(date.Month()->ToString(), "02");
    EXPECT_EQ(date.Day()->ToString(), "29");
}

}  // namespace
}  // namespace VYTachoData
