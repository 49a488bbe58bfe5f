// TZif files and POSIX TZ rules: what becomes a zone's record, and that no
// byte string makes the readers fail.
#include "tzdata/PosixTz.h"
#include "tzdata/TzifFile.h"
#include "tzdata/ZoneDirectory.h"
#include "tzdata/ZoneRules.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace VYUtilities::test {
namespace {

// This appends v as four big-endian bytes.
void Be32(std::string& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>(v >> shift);
}

// A TZif body of one transition from LMT (+01:00) to ABC (+02:00).
std::string Block(int timeSize) {
    std::string b;
    // A block for 64-bit times gets four zero bytes first, so the same 32-bit value fills the
    // wider field.
    for (int i = 0; i < timeSize - 4; ++i) b += '\0';
    Be32(b, 0x10000000);  // the transition time
    b += '\x01';          // its type
    // This is the first type's UT offset in seconds (+01:00), and 7200 below is the second type's
    // (+02:00).
    Be32(b, 3600);
    b += std::string("\0\0", 2);  // isdst, designation 0
    Be32(b, 7200);
    // The second type has isdst 0 and its designation starts at byte 4 of "LMT\0ABC\0".
    b += std::string("\0\x04", 2);
    b += std::string("LMT\0ABC\0", 8);
    return b;
}

// The six counts are isutcnt, isstdcnt, leapcnt, timecnt, typecnt and charcnt: one transition, two
// types and the 8 designation bytes of Block.
std::string Header(char version) {
    std::string h = "TZif";
    h += version;
    h += std::string(15, '\0');
    for (std::uint32_t count : {0u, 0u, 0u, 1u, 2u, 8u}) Be32(h, count);
    return h;
}

// A version-1 file has only the 32-bit part; later versions add a second header, a 64-bit block
// and the footer.
std::string Tzif(char version, const std::string& footer) {
    std::string file = Header(version) + Block(4);
    if (version != '\0') file += Header(version) + Block(8) + footer;
    return file;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Tzif, VersionOneHasNoRuleButItsLastType) {
    const auto rules = RulesFromTzif(Bytes(Tzif('\0', "")));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->Std, "ABC");
    EXPECT_EQ(rules->Dlt, "");
    // +02:00 gives a Bias of -120 minutes (UTC minus local), with no daylight part.
    EXPECT_EQ(rules->tzi, (Tzi{-120, 0, 0, {}, {}}));
}

TEST(Tzif, LaterVersionsUseTheirRuleText) {
    const auto rules = RulesFromTzif(Bytes(Tzif('2', "\nCET-1CEST,M3.5.0,M10.5.0/3\n")));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->Std, "CET");
    EXPECT_EQ(rules->Dlt, "CEST");
    // Rule takes (month, weekday, week, hour), as the cases below show; the standard date is when
    // daylight time ends.
    EXPECT_EQ(rules->tzi, (Tzi{-60, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)}));
    // An empty rule text falls back to the last local time type.
    EXPECT_EQ(RulesFromTzif(Bytes(Tzif('3', "\n\n")))->Std, "ABC");
}

TEST(Tzif, RejectsMalformedFiles) {
    std::string badType = Tzif('\0', "");
    // The header is 44 bytes (4 + 1 + 15 + 6 × 4) and Block(4) puts the 4-byte time at 44 to 47,
    // so 48 is the transition's type byte.
    badType[44 + 4] = '\x07';  // the transition's type beyond typecnt
    std::string badCount = Tzif('2', "\nCET-1\n");
    // typecnt takes bytes 36 to 39, so byte 39 is its low byte, which turns 2 into 0.
    badCount[39] = '\0';       // typecnt 0
    // The bad inputs are a bare magic, a footer with no closing newline, a footer with no opening
    // newline, a type out of range, no types at all, and no magic.
    for (const std::string& bad : {std::string("TZif"), Tzif('2', "\nCET-1"), Tzif('2', "CET-1\n"), badType,
                                   badCount, std::string(100, 'x')}) {
        EXPECT_FALSE(ParseTzif(Bytes(bad)));
    }
}

TEST(Tzif, SurvivesEveryPrefixAndRandomDamageOfARealFile) {
    const auto berlin = ReadAll("/usr/share/zoneinfo/Europe/Berlin");
    ASSERT_GT(berlin.size(), 100u);
    ASSERT_TRUE(ParseTzif(berlin));
    for (std::size_t n = 0; n < berlin.size(); ++n) {
        // Every strict prefix of a valid file must be rejected, from 0 bytes up to one byte short.
        EXPECT_FALSE(ParseTzif(std::span(berlin).first(n))) << n;
    }
    // The fixed seed makes the damage the same on every run; each round changes 1 to 4 bytes, and
    // only finishing without a crash is checked, since the result is discarded.
    std::mt19937 rng(8);
    for (int round = 0; round < 3000; ++round) {
        auto damaged = berlin;
        for (int i = 0; i < 1 + round % 4; ++i) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        (void)RulesFromTzif(damaged);
    }
}

TEST(PosixTz, MonthWeekDayRulesBecomeTransitionRules) {
    struct Case {
        const char* text;
        ZoneRules expected;
    };
    // "M4.1.0/2:30" needs minutes, which Rule does not take.
    TransitionRule halfPast = Rule(4, 0, 1, 2);
    halfPast.wMinute = 30;
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", {"CET", "CEST", {-60, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)}}},
        {"EST5EDT,M3.2.0,M11.1.0", {"EST", "EDT", {300, 0, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2)}}},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", {"AEST", "AEDT", {-600, 0, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2)}}},
        // Lord Howe: half an hour of daylight saving, ending at 02:00.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", {"+1030", "+11", {-630, 0, -30, Rule(4, 0, 1, 2), Rule(10, 0, 1, 2)}}},
        // Dublin: "standard" time in summer, daylight time one hour behind it in winter.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", {"IST", "GMT", {-60, 0, 60, Rule(3, 0, 5, 1), Rule(10, 0, 5, 2)}}},
        {"XST3XDT,M10.1.0/0:0:0,M4.1.0/2:30", {"XST", "XDT", {180, 0, -60, halfPast, Rule(10, 0, 1, 0)}}},
        {"<+0530>-5:30", {"+0530", "", {-330, 0, 0, {}, {}}}},
        {"JST-9", {"JST", "", {-540, 0, 0, {}, {}}}},
        // No counterpart as a yearly rule: the daylight rule is left out.
        {"IST-2IDT,M3.4.4/26,M10.5.0", {"IST", "IDT", {-120, 0, -60, {}, {}}}},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", {"-02", "-01", {120, 0, -60, {}, {}}}},
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", {"EET", "EEST", {-120, 0, -60, {}, {}}}},
        {"EST5EDT,0/0,J365/25", {"EST", "EDT", {300, 0, -60, {}, {}}}},
        {"XST3XDT,J60,J300", {"XST", "XDT", {180, 0, -60, {}, {}}}},
        {"XST3XDT", {"XST", "XDT", {180, 0, -60, {}, {}}}},
    };
    for (const Case& k : cases) {
        const auto tz = ParsePosixTz(k.text);
        ASSERT_TRUE(tz) << k.text;
        const ZoneRules rules = RulesFromPosix(*tz);
        EXPECT_EQ(rules.Std, k.expected.Std) << k.text;
        EXPECT_EQ(rules.Dlt, k.expected.Dlt) << k.text;
        EXPECT_EQ(rules.tzi, k.expected.tzi) << k.text;
    }
}

TEST(PosixTz, RejectsTextOutsideTheForm) {
    // These fail, in order, on: empty text; a name under 3 letters; no offset; an hour over 24;
    // one date; month 13; week 6; weekday 7; J0; time 168h; a trailing space; an unclosed '<'; a
    // two-character bracketed name; and minutes of 60.
    for (const char* bad : {"", "CE-1", "CET", "CET-25", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                            "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J365",
                            "CET-1CEST,M3.5.0,M10.5.0/168", "CET-1 ", "<+05", "<+0>5", "CET-1:60"}) {
        EXPECT_FALSE(ParsePosixTz(bad)) << bad;
    }
}

TEST(UtcOffsetText, ShowsHoursAndMinutesEastOfUtc) {
    // The argument is a bias in minutes west of UTC, so its sign is turned: -345 is +05:45.
    EXPECT_EQ(UtcOffsetText(-60), "(UTC+01:00)");
    EXPECT_EQ(UtcOffsetText(0), "(UTC+00:00)");
    EXPECT_EQ(UtcOffsetText(210), "(UTC-03:30)");
    EXPECT_EQ(UtcOffsetText(-345), "(UTC+05:45)");
}

}  // namespace
}  // namespace VYUtilities::test
