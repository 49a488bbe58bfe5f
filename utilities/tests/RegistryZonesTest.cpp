// The time converter over Windows-style zone keys given as registry data.
#include "TestFiles.h"
#include "converter/TimeConverter.h"
#include "oledate/OleDate.h"
#include "oledate/OleDateText.h"
#include "registry/StoreSource.h"
#include "values/TachoError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace VYUtilities::test {
namespace {

using corvane::platform::RegistryStore;

// Parses a fixed-form text and unwraps it with value(), so a malformed literal throws instead of
// testing a bogus date.
double At(const char* text) { return ParseOleDate(text).value(); }

// Each test gets its own TempFolder, so the registry file written by Make is removed when the test
// ends.
class RegistryZones : public ::testing::Test {
protected:
    // Writes the .reg text to registry.reg in the test folder and builds a converter that reads it
    // through RegistryStore and StoreSource. Every call overwrites the same file.
    TimeConverter Make(const std::string& regText) {
        const auto file = folder_.Path() / "registry.reg";
        WriteFile(file, regText);
        return TimeConverter(StoreSource(RegistryStore(file)));
    }
    // Europe, Sydney, Beijing, New York and Prague in enumeration order
    // unlike their Index order; the system is in `current`.
    TimeConverter Standard(const RegZone& current) {
        // Version "6.1" with the default zones key makes the converter use the full zone list.
        return Make(RegFileText({WEurope(), AusEastern(), China(), Eastern(), CentralEurope()}, "6.1",
                                CurrentOf(current)));
    }
    // Selects a zone by its position in TimeZoneNames. If the display is unknown, ASSERT_NE
    // returns from this helper only, so the test goes on with the previous selection but is
    // already marked failed.
    static void Select(TimeConverter& c, const std::string& display) {
        const auto names = c.TimeZoneNames();
        const auto it = std::find(names.begin(), names.end(), display);
        ASSERT_NE(it, names.end()) << display;
        c.setIndex(static_cast<std::int32_t>(it - names.begin()));
    }

    TempFolder folder_;
};

// The Index values are Eastern 35, Central Europe 95, W. Europe 110, China 210 and AUS Eastern
// 255. Sorted ascending, W. Europe lands at position 2 although it was enumerated first.
TEST_F(RegistryZones, ListIsSortedByIndexAndTheCurrentZoneSelected) {
    TimeConverter c = Standard(WEurope());
    const std::vector<std::string> expected{Eastern().display, CentralEurope().display, WEurope().display,
                                            China().display, AusEastern().display};
    EXPECT_EQ(c.TimeZoneNames(), expected);
    EXPECT_EQ(c.MaxIndex(), 4);
    EXPECT_EQ(c.Index(), 2);
    EXPECT_EQ(c.StandardName(), "W. Europe Standard Time");
    EXPECT_EQ(c.DaylightName(), "W. Europe Daylight Time");
    // The biases are the selected record's TZI values in minutes. Bias -60 means UTC+1.
    EXPECT_EQ(c.Bias(), -60);
    EXPECT_EQ(c.StandardBias(), 0);
    EXPECT_EQ(c.DaylightBias(), -60);
}

// Each case changes one detail of the current-zone values, and the expected index shows which
// sorted record the converter selects.
TEST_F(RegistryZones, SelectionNeedsBiasesAndNames) {
    struct Case {
        const char* what;
        RegCurrent current;
        std::int32_t index;
    };
    RegCurrent prague = CurrentOf(CentralEurope());
    // Central Europe has the same biases as W. Europe, so only the names can pick it, at sorted
    // position 1.
    prague.keyName.clear();  // selected by its names alone
    RegCurrent padded = CurrentOf(AusEastern());
    padded.standardName = "  AUS Eastern Standard Time  ";
    RegCurrent wrongBias = CurrentOf(WEurope());
    wrongBias.bias = -120;
    RegCurrent noDaylight = CurrentOf(China());
    // China's DaylightBias is -60, yet a current value of 0 still selects China at position 3.
    noDaylight.daylightBias = 0;  // equals the zone's StandardBias
    // When no zone matches, the expected index is 0, the first sorted record.
    const Case cases[] = {
        {"same biases, other names", prague, 1},
        {"names are trimmed", padded, 4},
        {"bias differs: nothing matches", wrongBias, 0},
        {"daylight bias may equal the standard bias", noDaylight, 3},
    };
    for (const Case& k : cases) {
        TimeConverter c = Make(RegFileText({WEurope(), AusEastern(), China(), Eastern(), CentralEurope()}, "6.1",
                                           k.current));
        EXPECT_EQ(c.Index(), k.index) << k.what;
    }
}

// The local offset is the negated sum of Bias and the Standard or Daylight bias. W. Europe in July
// gives -(-60 + -60) = +120 minutes, so 12:00 UTC becomes 14:00 local, and in January -(-60 + 0)
// gives 13:00.
TEST_F(RegistryZones, ConvertsBothWaysInEveryKindOfZone) {
    struct Case {
        const char* display;
        const char* utc;
        const char* local;
        bool daylight;
    };
    const Case cases[] = {
        {"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "2024-07-15T12:00:00",
         "2024-07-15T14:00:00", true},
        {"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "2024-01-15T12:00:00",
         "2024-01-15T13:00:00", false},
        {"(UTC-05:00) Eastern Time (US & Canada)", "2024-07-15T12:00:00", "2024-07-15T08:00:00", true},
        {"(UTC-05:00) Eastern Time (US & Canada)", "2024-01-15T12:00:00", "2024-01-15T07:00:00", false},
        // Southern hemisphere: daylight time runs over the turn of the year.
        {"(UTC+10:00) Canberra, Melbourne, Sydney", "2024-01-15T12:00:00", "2024-01-15T23:00:00", true},
        {"(UTC+10:00) Canberra, Melbourne, Sydney", "2024-07-15T12:00:00", "2024-07-15T22:00:00", false},
        {"(UTC+10:00) Canberra, Melbourne, Sydney", "2024-12-31T14:30:00", "2025-01-01T01:30:00", true},
        // No daylight saving: both rules are zero.
        {"(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "2024-07-15T12:00:00", "2024-07-15T20:00:00", false},
        {"(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "2024-01-15T12:00:00", "2024-01-15T20:00:00", false},
    };
    // A single converter serves every case, and Select switches zones between them.
    TimeConverter c = Standard(WEurope());
    for (const Case& k : cases) {
        Select(c, k.display);
        EXPECT_EQ(FormatOleDate(c.UniversalToLocalTime(At(k.utc))), k.local) << k.display << " " << k.utc;
        EXPECT_EQ(FormatOleDate(c.LocalToUniversalTime(At(k.local))), k.utc) << k.display << " " << k.local;
        EXPECT_EQ(c.DaylightSaving(At(k.local)), k.daylight) << k.display << " " << k.local;
    }
}

// Each pair is the last second before a rule and the rule moment itself, in local time. W.
// Europe's DaylightDate rule (last Sunday of March, 02:00) falls on 2024-03-31, and its
// StandardDate rule (last Sunday of October, 03:00) on 2024-10-27. The Sydney pairs show daylight
// time ending in April and starting in October.
TEST_F(RegistryZones, DaylightStartsAtItsRuleAndEndsAtTheStandardRule) {
    struct Case {
        const char* display;
        const char* local;
        bool daylight;
    };
    const char* europe = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    const char* sydney = "(UTC+10:00) Canberra, Melbourne, Sydney";
    const char* newYork = "(UTC-05:00) Eastern Time (US & Canada)";
    const Case cases[] = {
        {europe, "2024-03-31T01:59:59", false}, {europe, "2024-03-31T02:00:00", true},
        {europe, "2024-10-27T02:59:59", true},  {europe, "2024-10-27T03:00:00", false},
        {newYork, "2024-03-10T01:59:59", false}, {newYork, "2024-03-10T02:00:00", true},
        {newYork, "2024-11-03T01:59:59", true},  {newYork, "2024-11-03T02:00:00", false},
        {sydney, "2024-04-07T02:59:59", true},  {sydney, "2024-04-07T03:00:00", false},
        {sydney, "2024-10-06T01:59:59", false}, {sydney, "2024-10-06T02:00:00", true},
    };
    TimeConverter c = Standard(WEurope());
    for (const Case& k : cases) {
        Select(c, k.display);
        EXPECT_EQ(c.DaylightSaving(At(k.local)), k.daylight) << k.display << " " << k.local;
    }
}

// Around each change the UTC value is compared with the rule moved by the
// offset in force: one hour of the spring change and two of the autumn one
// would come out wrong if the rule were applied to UTC itself.
TEST_F(RegistryZones, UtcNearTheChangesGivesTheLocalTimeInForce) {
    struct Case {
        const char* display;
        const char* utc;
        const char* local;
    };
    const char* europe = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    const char* sydney = "(UTC+10:00) Canberra, Melbourne, Sydney";
    const char* newYork = "(UTC-05:00) Eastern Time (US & Canada)";
    // Europe in spring: 01:00 UTC plus the standard +1 is 02:00 local, the DaylightDate moment, so
    // +2 applies and gives 03:00. In autumn, 01:00 UTC plus the daylight +2 is 03:00, the
    // StandardDate moment, so +1 applies and gives 02:00, and local 02:00 to 03:00 occurs twice.
    const Case cases[] = {
        {europe, "2024-03-31T00:59:59", "2024-03-31T01:59:59"},
        {europe, "2024-03-31T01:00:00", "2024-03-31T03:00:00"},
        {europe, "2024-10-27T00:59:59", "2024-10-27T02:59:59"},
        {europe, "2024-10-27T01:00:00", "2024-10-27T02:00:00"},
        {europe, "2024-10-27T02:30:00", "2024-10-27T03:30:00"},
        {newYork, "2024-03-10T06:59:59", "2024-03-10T01:59:59"},
        {newYork, "2024-03-10T07:00:00", "2024-03-10T03:00:00"},
        {newYork, "2024-11-03T05:59:59", "2024-11-03T01:59:59"},
        {newYork, "2024-11-03T06:00:00", "2024-11-03T01:00:00"},
        {sydney, "2024-04-06T15:59:59", "2024-04-07T02:59:59"},
        {sydney, "2024-04-06T16:00:00", "2024-04-07T02:00:00"},
        {sydney, "2024-10-05T15:59:59", "2024-10-06T01:59:59"},
        {sydney, "2024-10-05T16:00:00", "2024-10-06T03:00:00"},
        // The hour whose standard and daylight readings lie in different years.
        {europe, "2024-12-31T22:30:00", "2024-12-31T23:30:00"},
        {europe, "2024-12-31T23:30:00", "2025-01-01T00:30:00"},
        {newYork, "2025-01-01T04:30:00", "2024-12-31T23:30:00"},
        {sydney, "2024-12-31T13:30:00", "2025-01-01T00:30:00"},
    };
    TimeConverter c = Standard(WEurope());
    for (const Case& k : cases) {
        Select(c, k.display);
        EXPECT_EQ(FormatOleDate(c.UniversalToLocalTime(At(k.utc))), k.local) << k.display << " " << k.utc;
    }
}

// Positions 5 (MaxIndex + 1), -1 and INT32_MIN must each raise TachoError 380. Afterwards the
// selection must still be W. Europe at position 2.
TEST_F(RegistryZones, IndexOutOfRangeRaises380AndKeepsTheSelection) {
    TimeConverter c = Standard(WEurope());
    for (std::int32_t bad : {c.MaxIndex() + 1, -1, std::numeric_limits<std::int32_t>::min()}) {
        try {
            c.setIndex(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const VYTachoData::TachoError& e) {
            EXPECT_EQ(e.Number(), 380);
        }
        EXPECT_EQ(c.Index(), 2);
        EXPECT_EQ(c.StandardName(), "W. Europe Standard Time");
    }
    // MaxIndex itself is valid and selects the last sorted record, AUS Eastern (Index 255).
    c.setIndex(c.MaxIndex());
    EXPECT_EQ(c.StandardName(), "AUS Eastern Standard Time");
}

// In every case the list holds a single record built from the current zone. The cases are version
// 5.0, no version value, "10.0" (which as text compares below "5.1" because '1' < '5'), and zones
// found only under the older key.
TEST_F(RegistryZones, OldSystemsGetTheCurrentZoneAsTheOnlyRecord) {
    struct Case {
        const char* what;
        std::optional<std::string> version;
        std::string zonesKey;
    };
    const Case cases[] = {
        {"version below 5.1", "5.0", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones"},
        {"no version text", std::nullopt, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones"},
        {"version compared as text", "10.0", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones"},
        {"only the older key", "6.1", "Software\\Microsoft\\Windows\\CurrentVersion\\Time Zones"},
    };
    for (const Case& k : cases) {
        RegZone sydney = AusEastern();
        // The spaces around the key's display and the trailing space on the current StandardName
        // must both be trimmed before the record is built and matched.
        sydney.display = "  " + sydney.display + " ";
        RegCurrent current = CurrentOf(sydney);
        current.standardName += " ";
        TimeConverter c = Make(RegFileText({WEurope(), sydney, China()}, k.version, current, k.zonesKey));
        EXPECT_EQ(c.MaxIndex(), 0) << k.what;
        EXPECT_EQ(c.Index(), 0) << k.what;
        EXPECT_EQ(c.TimeZoneNames(), std::vector<std::string>{AusEastern().display}) << k.what;
        EXPECT_EQ(c.StandardName(), "AUS Eastern Standard Time") << k.what;
        // Bias -600 is Sydney's TZI bias (UTC+10), and the January check shows its daylight rules
        // are in force.
        EXPECT_EQ(c.Bias(), -600) << k.what;
        EXPECT_TRUE(c.DaylightSaving(At("2024-01-15T12:00:00"))) << k.what;
    }
}

// On an old system whose current zone matches no zone key, the single record keeps the current
// names. It has an empty display and zero biases, so converting UTC to local leaves the value
// unchanged.
TEST_F(RegistryZones, OldSystemWithoutAMatchingZoneHasZeroRules) {
    // The fields in order are bias, standardBias, daylightBias, standardName, daylightName,
    // keyName, standardStart and daylightStart.
    RegCurrent other{-180, 0, -60, "Arabic Standard Time", "Arabic Daylight Time", "", {}, {}};
    TimeConverter c = Make(RegFileText({WEurope(), China()}, "5.0", other));
    EXPECT_EQ(c.TimeZoneNames(), std::vector<std::string>{""});
    EXPECT_EQ(c.StandardName(), "Arabic Standard Time");
    EXPECT_EQ(c.Bias(), 0);
    EXPECT_EQ(c.UniversalToLocalTime(At("2024-07-15T12:00:00")), At("2024-07-15T12:00:00"));
}

// Zone 0 has no TZI value at all. Zone 1 keeps only 6 bytes: the 4 bytes of Bias and half of
// StandardBias. Missing bytes read as zero, so zone 1 has Bias -180 and every other field is 0.
TEST_F(RegistryZones, MissingOrShortTziGivesZeros) {
    RegZone missing{"Nowhere", 1, "Nowhere", "NST", "NDT", std::nullopt};
    RegZone shortTzi{"Short", 2, "Short", "SST", "SDT", Tzi{-180, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)}, 6};
    // RegCurrent{} leaves every current-zone bias at 0 and every name empty.
    TimeConverter c = Make(RegFileText({missing, shortTzi}, "6.1", RegCurrent{}));
    c.setIndex(0);
    EXPECT_EQ(c.Bias(), 0);
    EXPECT_EQ(c.DaylightBias(), 0);
    EXPECT_FALSE(c.DaylightSaving(At("2024-07-15T12:00:00")));
    EXPECT_EQ(c.UniversalToLocalTime(At("2024-07-15T12:00:00")), At("2024-07-15T12:00:00"));
    c.setIndex(1);
    EXPECT_EQ(c.Bias(), -180);
    EXPECT_EQ(c.StandardBias(), 0);
    EXPECT_EQ(c.DaylightBias(), 0);
    EXPECT_FALSE(c.DaylightSaving(At("2024-07-15T12:00:00")));
}

// With no zone keys, the current zone is the only record. Bias 300 (UTC-5) together with its start
// rules gives daylight time in July, so 12:00 UTC becomes 08:00.
TEST_F(RegistryZones, NoZoneKeysAtAllLeaveTheCurrentZone) {
    const std::string text = RegFileText({}, "6.1", CurrentOf(Eastern()));
    TimeConverter c = Make(text);
    EXPECT_EQ(c.MaxIndex(), 0);
    EXPECT_EQ(c.StandardName(), "Eastern Standard Time");
    EXPECT_EQ(c.Bias(), 300);
    EXPECT_EQ(FormatOleDate(c.UniversalToLocalTime(At("2024-07-15T12:00:00"))), "2024-07-15T08:00:00");
}

TEST_F(RegistryZones, OverflowsRaise6) {
    // Bias INT32_MAX plus StandardBias 1 does not fit in int32.
    RegZone huge{"Huge", 0, "Huge", "H", "", Tzi{std::numeric_limits<std::int32_t>::max(), 1, 0, {}, {}}};
    TimeConverter c = Make(RegFileText({huge, Eastern()}, "6.1", RegCurrent{}));
    const double noon = At("2024-07-15T12:00:00");
    // Returns the TachoError number, or 0 when the call returns normally. Exceptions of other
    // types pass through.
    auto number = [](auto&& call) {
        try {
            call();
        } catch (const VYTachoData::TachoError& e) {
            return e.Number();
        }
        return 0;
    };
    c.setIndex(0);  // Huge: Bias + StandardBias overflows
    EXPECT_EQ(number([&] { c.UniversalToLocalTime(noon); }), 6);
    EXPECT_EQ(number([&] { c.LocalToUniversalTime(noon); }), 6);
    c.setIndex(1);  // Eastern: results beyond the date range
    // New York is 5 hours behind, so 22:00 local on 9999-12-31 is past the last day in UTC.
    // Likewise 01:00 UTC on 0100-01-01 falls before the first day in local time.
    EXPECT_EQ(number([&] { c.LocalToUniversalTime(At("9999-12-31T22:00:00")); }), 6);
    EXPECT_EQ(number([&] { c.UniversalToLocalTime(At("0100-01-01T01:00:00")); }), 6);
    // 3e6 is beyond the largest OLE date, 2958465.
    EXPECT_EQ(number([&] { c.DaylightSaving(3e6); }), 6);
    EXPECT_EQ(number([&] { c.DaylightSaving(std::nan("")); }), 6);
}

// The file has no editor header line and holds a value of an unknown type. The converter still
// builds, with a single record and zero bias.
TEST_F(RegistryZones, CorruptRegistryFileReadsAsEmpty) {
    TimeConverter c = Make("this is not a registry file\n[HKEY_LOCAL_MACHINE\\x]\n\"a\"=bogus\n");
    EXPECT_EQ(c.MaxIndex(), 0);
    EXPECT_EQ(c.Bias(), 0);
}

}  // namespace
}  // namespace VYUtilities::test
