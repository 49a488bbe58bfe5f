// The converter over the system's tzdata, checked against the C library.
#include "TestFiles.h"
#include "converter/TimeConverter.h"
#include "oledate/OleDate.h"
#include "oledate/OleDateText.h"
#include "registry/modReg.h"
#include "tzdata/TzdataSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace VYUtilities::test {
namespace {

namespace fs = std::filesystem;

// The whole zoneinfo folder is read once for these tests.
const TzdataSource& SystemTzdata() {
    // The source is built on the first call and shared by every test in this file; fixing the
    // current zone to Europe/Berlin keeps the results the same whatever TZ the host has.
    static const TzdataSource source([] {
        TzdataSettings settings;
        settings.current.tz = "Europe/Berlin";
        return settings;
    }());
    return source;
}

// TZ for the C library for the lifetime of the object.
class ScopedTz {
public:
    // The old TZ is kept so the destructor can put it back, and tzset makes the C library read the
    // new value before localtime_r is called.
    explicit ScopedTz(const std::string& tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
    }
    ~ScopedTz() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // nullopt means TZ was unset on entry, so the destructor unsets it instead of setting it to an
    // empty string.
    std::optional<std::string> old_;
};

// Each display name has the form "(UTC+hh:mm) name", so the suffix ") " plus the zone name finds
// it, and its position in the list is the index the converter takes.
void SelectZone(TimeConverter& c, const std::string& name) {
    const auto names = c.TimeZoneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].ends_with(") " + name)) {
            c.setIndex(static_cast<std::int32_t>(i));
            return;
        }
    }
    FAIL() << name << " not listed";
}

// The parameter is a zone name, used both for the converter and for TZ.
class AgainstCLibrary : public ::testing::TestWithParam<const char*> {};

// Every hour of 2025: the local time and the daylight flag agree with
// localtime_r; local back to UTC gives the same hour except for the second
// pass through the repeated autumn hour, which reads as its first pass.
TEST_P(AgainstCLibrary, EveryHourOf2025) {
    const std::string zone = GetParam();
    TimeConverter c(SystemTzdata());
    SelectZone(c, zone);
    ScopedTz tz(zone);
    // This is the Unix time of the first hour of 2025; 8760 hours (365 × 24, since 2025 is not a
    // leap year) then covers the whole year.
    const std::time_t start = 1'735'689'600;  // 2025-01-01T00:00:00Z
    const double startDate = OleFromParts({2025, 1, 1, 0, 0, 0});
    int mismatches = 0, repeated = 0;
    for (int hour = 0; hour < 8760; ++hour) {
        const std::time_t t = start + hour * 3600;
        std::tm tm{};
        ASSERT_TRUE(::localtime_r(&t, &tm));
        // The expected text is rebuilt from localtime_r's fields, because tm_year counts from 1900
        // and tm_mon from 0.
        const std::string expected = FormatOleDate(OleFromParts(
            {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec}));
        // This is the same instant as t, stepped as whole milliseconds from the start date, so the
        // two loops cannot drift apart.
        const double utc = OleFromLinearMs(OleToLinearMs(startDate) + std::int64_t{hour} * 3'600'000);
        const double local = c.UniversalToLocalTime(utc);
        if (FormatOleDate(local) != expected) {
            ADD_FAILURE() << zone << " " << FormatOleDate(utc) << "Z: " << FormatOleDate(local) << " != " << expected;
            // The test stops after the sixth mismatch so that one wrong rule does not flood the
            // log.
            if (++mismatches > 5) return;
        }
        const double back = c.LocalToUniversalTime(local);
        // The instants are compared as integer milliseconds, not as doubles.
        if (OleToLinearMs(back) != OleToLinearMs(utc)) {
            ++repeated;
            // In the repeated autumn hour the local time reads as its first pass, so it comes back
            // exactly one hour (3,600,000 ms) earlier.
            EXPECT_EQ(OleToLinearMs(utc) - OleToLinearMs(back), 3'600'000) << FormatOleDate(utc);
        } else {
            // The daylight flag is checked only where the round trip holds, because in the
            // repeated hour the local time alone cannot say which pass it is.
            EXPECT_EQ(c.DaylightSaving(local), tm.tm_isdst > 0) << zone << " " << FormatOleDate(local);
        }
    }
    // Each of these zones repeats exactly one local hour in 2025.
    EXPECT_EQ(repeated, 1) << zone;
}

INSTANTIATE_TEST_SUITE_P(Zones, AgainstCLibrary,
                         ::testing::Values("Europe/Berlin", "America/New_York", "Australia/Sydney", "Europe/Dublin"),
                         [](const auto& info) {
                             // gtest test names allow only letters, digits and underscores, so
                             // "Europe/Berlin" becomes "Europe_Berlin".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

TEST(TzdataZones, ListedByOffsetThenName) {
    TimeConverter c(SystemTzdata());
    const auto names = c.TimeZoneNames();
    // A full zoneinfo folder holds far more zones than this, so a small list means the folder was
    // not read.
    ASSERT_GT(names.size(), 300u);
    for (const char* expected : {"(UTC+01:00) Europe/Berlin", "(UTC+05:30) Asia/Kolkata", "(UTC-03:30) America/St_Johns",
                                 "(UTC+00:00) UTC", "(UTC+05:45) Asia/Kathmandu"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    // This reads the sign at position 4, the hours at 5-6 and the minutes at 8-9 of a display
    // name; for example, "(UTC-03:30) America/St_Johns" gives -(3·60+30) = -210.
    auto minutes = [](const std::string& display) {
        const int h = std::stoi(display.substr(5, 2)), m = std::stoi(display.substr(8, 2));
        return (display[4] == '-' ? -1 : 1) * (h * 60 + m);
    };
    // Names are ordered by offset east of UTC and then by the zone name, which starts at position
    // 12.
    for (std::size_t i = 1; i < names.size(); ++i) {
        const int a = minutes(names[i - 1]), b = minutes(names[i]);
        EXPECT_TRUE(a < b || (a == b && names[i - 1].substr(12) < names[i].substr(12)))
            << names[i - 1] << " before " << names[i];
    }
    // The current zone is selected by its name among the zones sharing its rules.
    EXPECT_EQ(names[static_cast<std::size_t>(c.Index())], "(UTC+01:00) Europe/Berlin");
    EXPECT_EQ(c.StandardName(), "CET");
    EXPECT_EQ(c.DaylightName(), "CEST");
}

TEST(TzdataZones, KeysReadLikeTheRegistry) {
    const TzdataSource& reg = SystemTzdata();
    using namespace modReg;
    EXPECT_EQ(RegGetString(reg, HKEY::LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion", "0"),
              "6.1");
    const std::string sydney = "software\\microsoft\\windows nt\\currentversion\\time zones\\australia/sydney";
    EXPECT_EQ(RegGetString(reg, HKEY::LOCAL_MACHINE, sydney, "Display", ""), "(UTC+10:00) Australia/Sydney");
    EXPECT_EQ(RegGetString(reg, HKEY::LOCAL_MACHINE, sydney, "Dlt", ""), "AEDT");
    EXPECT_EQ(RegGetBinary(reg, HKEY::LOCAL_MACHINE, sydney, "TZI").size(), Tzi::kSize);
    EXPECT_EQ(RegGetDword(reg, HKEY::LOCAL_MACHINE, sydney, "Missing", 7), 7);
    // Index is stored as a DWORD, so reading it as a string gives the default.
    EXPECT_EQ(RegGetString(reg, HKEY::LOCAL_MACHINE, sydney, "Index", "none"), "none");  // not a text
    const auto keys = RegEnumSubKeys(reg, HKEY::LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones");
    EXPECT_EQ(keys.back(), "");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "America/New_York"), keys.end());
    EXPECT_EQ(RegEnumSubKeys(reg, HKEY::LOCAL_MACHINE, "Software\\Nothing"), std::vector<std::string>{""});
    EXPECT_EQ(RegGetString(reg, HKEY::LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation",
                           "TimeZoneKeyName", ""),
              "Europe/Berlin");
}

// A small zoneinfo folder of copied real zones, for finding the current zone.
class CurrentZoneTest : public ::testing::Test {
protected:
    // Three real zones are copied from the system folder into a private zoneinfo folder, so the
    // tests know every zone it holds.
    void SetUp() override {
        for (const char* zone : {"Europe/Berlin", "America/New_York", "UTC"}) {
            fs::create_directories((root_ / zone).parent_path());
            fs::copy_file(fs::path("/usr/share/zoneinfo") / zone, root_ / zone);
        }
    }
    // localtime points at a path in the temporary folder, so the host's /etc/localtime is never
    // read; the source lives only long enough to read the current name and build the converter.
    TimeConverter Make(std::optional<std::string> tz, std::string* currentName) {
        TzdataSettings settings;
        settings.zoneinfo = root_;
        settings.current.tz = std::move(tz);
        settings.current.localtime = folder_.Path() / "localtime";
        const TzdataSource source(settings);
        *currentName = source.CurrentZoneName();
        return TimeConverter(source);
    }

    // folder_ must be declared first, because root_ and localtime_ are built from its path when
    // they are initialized.
    TempFolder folder_;
    fs::path root_ = folder_.Path() / "zoneinfo";
    fs::path localtime_ = folder_.Path() / "localtime";
};

TEST_F(CurrentZoneTest, FromTz) {
    struct Case {
        std::string tz;
        const char* name;
        const char* display;
    };
    // A relative path such as "../zoneinfo/..." is taken as a zone name, is not found, and is not
    // a POSIX rule, so it falls back to UTC.
    const Case cases[] = {
        {"Europe/Berlin", "Europe/Berlin", "(UTC+01:00) Europe/Berlin"},
        {":America/New_York", "America/New_York", "(UTC-05:00) America/New_York"},
        {(root_ / "Europe/Berlin").string(), "Europe/Berlin", "(UTC+01:00) Europe/Berlin"},
        // A rule of its own still finds the zone with the same rules.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "", "(UTC+01:00) Europe/Berlin"},
        // Paths outside the zoneinfo folder are not opened: UTC.
        {"/usr/share/zoneinfo/Europe/Berlin", "UTC", "(UTC+00:00) UTC"},
        {"../zoneinfo/Europe/Berlin", "UTC", "(UTC+00:00) UTC"},
        {"", "UTC", "(UTC+00:00) UTC"},
        {"no zone at all!", "UTC", "(UTC+00:00) UTC"},
    };
    for (const Case& k : cases) {
        std::string name;
        TimeConverter c = Make(k.tz, &name);
        EXPECT_EQ(name, k.name) << k.tz;
        EXPECT_EQ(c.TimeZoneNames()[static_cast<std::size_t>(c.Index())], k.display) << k.tz;
    }
}

TEST_F(CurrentZoneTest, FromLocaltime) {
    std::string name;
    // The relative link target resolves against the folder that holds localtime, and the part
    // after "zoneinfo/" names the zone.
    fs::create_symlink("zoneinfo/America/New_York", localtime_);
    EXPECT_EQ(Make(std::nullopt, &name).StandardName(), "EST");
    EXPECT_EQ(name, "America/New_York");

    fs::remove(localtime_);
    // A plain copy of a zone file gives the zone's rules but no name.
    fs::copy_file(root_ / "Europe/Berlin", localtime_);
    EXPECT_EQ(Make(std::nullopt, &name).StandardName(), "CET");
    EXPECT_EQ(name, "");

    fs::remove(localtime_);
    // When there is no localtime at all, the UTC zone of the table is used, together with its
    // name.
    EXPECT_EQ(Make(std::nullopt, &name).StandardName(), "UTC");
    EXPECT_EQ(name, "UTC");
}

TEST_F(CurrentZoneTest, SkipsWhatIsNotAZone) {
    // A table file, a truncated TZif header and a duplicate under posix/ must all be left out of
    // the list.
    WriteFile(root_ / "zone.tab", "DE\t+5230+01322\tEurope/Berlin\n");
    WriteFile(root_ / "Broken", "TZif2 but nothing else");
    fs::create_directories(root_ / "posix");
    fs::copy_file(root_ / "UTC", root_ / "posix" / "UTC");
    std::string name;
    const auto names = Make("UTC", &name).TimeZoneNames();
    // The expected order is west to east: -05:00, then +00:00, then +01:00.
    EXPECT_EQ(names, (std::vector<std::string>{"(UTC-05:00) America/New_York", "(UTC+00:00) UTC",
                                               "(UTC+01:00) Europe/Berlin"}));
}

}  // namespace
}  // namespace VYUtilities::test
