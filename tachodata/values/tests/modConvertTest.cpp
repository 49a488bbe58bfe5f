/*
 * Tests the modConvert helpers shared by the value classes. They convert big-endian bytes to and
 * from a signed 32-bit integer, render bytes and integers as upper-case hex text and parse it
 * back, trim NULs and blanks, and convert between Latin-1 and UTF-8. Malformed input raises
 * kInvalidPropertyValue, except in Utf8ToLatin1, which substitutes '?'. A generated check ties
 * DisplayText to TrimString followed by Latin1ToUtf8.
 */
#include "values/modConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ErrorNumber.h"
#include "values/DisplayText.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

TEST(ValuesModConvert, StringToLongReadsBigEndianUnsignedIntoSignedStorage) {
    struct Case {
        Bytes bytes;
        std::int32_t expected;
    };
    // One to four bytes are read big-endian. With four bytes, a set top bit wraps into the sign,
    // so 80 00 00 00 gives the int32 minimum and FF FF FF FF gives -1.
    const Case cases[] = {
        {{0x01}, 1},
        {{0xFF}, 255},
        {{0xFF, 0xFF}, 65535},
        {{0x12, 0x34, 0x56}, 0x123456},
        {{0x7F, 0xFF, 0xFF, 0xFF}, 0x7FFFFFFF},
        {{0x80, 0x00, 0x00, 0x00}, std::numeric_limits<std::int32_t>::min()},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(modConvert::StringToLong(c.bytes), c.expected) << c.bytes.size();
}

TEST(ValuesModConvert, StringToLongRefusesEmptyAndLongerThanFour) {
    // Empty input and input longer than four bytes both raise rather than truncating.
    EXPECT_EQ(ErrorNumberOf([] { modConvert::StringToLong({}); }), kInvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([] { modConvert::StringToLong(Bytes{1, 2, 3, 4, 5}); }), kInvalidPropertyValue);
}

TEST(ValuesModConvert, HexToLong) {
    // Hex digits are accepted in either case, up to eight of them. Eight Fs wrap to -1. Empty
    // text, non-hex characters, a space, or a ninth digit raise.
    EXPECT_EQ(modConvert::HexToLong("1A2B"), 0x1A2B);
    EXPECT_EQ(modConvert::HexToLong("1a2b"), 0x1A2B);
    EXPECT_EQ(modConvert::HexToLong("FFFFFFFF"), -1);
    EXPECT_EQ(modConvert::HexToLong("0"), 0);
    for (std::string_view bad : {"", "G1", "12 3", "123456789"})
        EXPECT_EQ(ErrorNumberOf([&] { modConvert::HexToLong(bad); }), kInvalidPropertyValue) << bad;
}

TEST(ValuesModConvert, HexTextRoundTripsEveryByte) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Each byte becomes two upper-case digits, so 256 bytes make 512 characters, and HexToString
    // restores them exactly. Parsing also takes lower-case digits, and empty text gives no bytes.
    const auto hex = modConvert::StringToHex(all);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(504), "FCFDFEFF");
    EXPECT_EQ(modConvert::HexToString(hex), all);
    EXPECT_EQ(modConvert::HexToString("a0fF"), (Bytes{0xA0, 0xFF}));
    EXPECT_TRUE(modConvert::HexToString("").empty());
    EXPECT_EQ(modConvert::StringToHex({}), "");
}

TEST(ValuesModConvert, HexToStringRefusesOddLengthAndNonHex) {
    // Odd length and any non-hex character, including a minus sign, raise.
    for (std::string_view bad : {"ABC", "0G", "x0", "-1"})
        EXPECT_EQ(ErrorNumberOf([&] { modConvert::HexToString(bad); }), kInvalidPropertyValue) << bad;
}

TEST(ValuesModConvert, LongToHexIsEightUpperCaseDigits) {
    // The output is always zero-padded to eight digits. Negative values show their
    // two's-complement bits.
    EXPECT_EQ(modConvert::LongToHex(0x1A2B), "00001A2B");
    EXPECT_EQ(modConvert::LongToHex(0), "00000000");
    EXPECT_EQ(modConvert::LongToHex(-1), "FFFFFFFF");
    EXPECT_EQ(modConvert::LongToHex(std::numeric_limits<std::int32_t>::min()), "80000000");
}

TEST(ValuesModConvert, LongToStringIsBigEndianAndInvertsStringToLong) {
    // LongToString always yields four bytes, so StringToLong recovers every value, including
    // negative ones.
    EXPECT_EQ(modConvert::LongToString(0x01020304), (Bytes{1, 2, 3, 4}));
    for (std::int32_t v : {0, 1, -1, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min(), 0x00ABCDEF})
        EXPECT_EQ(modConvert::StringToLong(modConvert::LongToString(v)), v);
}

TEST(ValuesModConvert, StringToByteArrayCopiesTheBytes) {
    const Bytes in{0, 0x80, 0xFF};
    EXPECT_EQ(modConvert::StringToByteArray(in), in);
}

TEST(ValuesModConvert, TrimStringDropsNulsThenOuterBlanks) {
    using namespace std::string_literals;
    struct Case {
        std::string in, out;
    };
    // All NULs are removed first, wherever they are, and only then are outer blanks trimmed. So "
    // \0 x\0y \0 " becomes "  xy  " and then "xy". Tabs are not trimmed.
    const Case cases[] = {
        {"MUELLER\0\0\0   "s, "MUELLER"},
        {"  a b  "s, "a b"},
        {" \0 x\0y \0 "s, "xy"},
        {"\0\0"s, ""},
        {"   "s, ""},
        {""s, ""},
        {"\tx\t"s, "\tx\t"},
    };
    for (const auto& c : cases) EXPECT_EQ(modConvert::TrimString(c.in), c.out) << c.in;
}

TEST(ValuesModConvert, Latin1BytesBecomeUtf8) {
    EXPECT_EQ(modConvert::Latin1ToUtf8("M\xFCller"), "M\xC3\xBCller");
    // BytesToText keeps the NUL as a character, which gives 6 bytes. Bytes from 0x80 up become two
    // UTF-8 bytes each.
    EXPECT_EQ(modConvert::BytesToText(Bytes{0x41, 0xA0, 0xFF, 0x00}), std::string("A\xC2\xA0\xC3\xBF\0", 6));
}

TEST(ValuesModConvert, Utf8BecomesLatin1WithQuestionMarksForTheRest) {
    // Code points above U+00FF, sequences cut off by the end, and stray continuation bytes each
    // become one '?'. An incomplete sequence turns into a single '?' and the byte after it
    // survives ("?x"). The overlong "\xC0\x80" gives two '?', so it never decodes to NUL.
    const struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"Bremen", "Bremen"},
        {"M\xC3\xBCller Stra\xC3\x9F" "e", "M\xFCller Stra\xDF" "e"},
        {"\xC4\x80", "?"},            // U+0100, beyond ISO-8859-1
        {"\xE2\x82\xAC 5", "? 5"},     // euro sign
        {"\xF0\x9F\x9A\x9A!", "?!"},  // four bytes
        {"ab\xC3", "ab?"},             // cut off by the end
        {"\xC3" "A", "?A"},             // lead without its continuation
        {"\xE2\x82" "x", "?x"},
        {"\xC0\x80", "??"},            // overlong NUL: no NUL gets through
        {"\xBF", "?"},                 // stray continuation
        {"\xFF", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(modConvert::Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;

    std::string every;
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
    // Every Latin-1 byte survives the round trip through UTF-8 and back.
    EXPECT_EQ(modConvert::Utf8ToLatin1(modConvert::Latin1ToUtf8(every)), every);
}

// The text of a character field without control characters is TrimString
// of its characters, as UTF-8.
TEST(ValuesModConvert, DisplayTextAgreesWithTrimStringOnGeneratedFields) {
    // The fixed seed makes the 2000 fields reproducible. Each field is 0–11 bytes long and drawn
    // from an alphabet with no control characters, because DisplayText replaces those and
    // TrimString does not.
    std::mt19937 random(7);
    const std::uint8_t alphabet[] = {0, ' ', 'A', 'z', 0xFC, 0xA0, 0xFF};
    for (int n = 0; n < 2000; ++n) {
        Bytes field(random() % 12);
        for (auto& b : field) b = alphabet[random() % std::size(alphabet)];
        // A non-empty field of only 0xFF is unset for DisplayText, giving empty text, but
        // TrimString would keep it, so it is skipped.
        if (!field.empty() && std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0xFF; })) continue;
        const std::string asText(field.begin(), field.end());
        EXPECT_EQ(DisplayText(field), modConvert::Latin1ToUtf8(modConvert::TrimString(asText)))
            << modConvert::StringToHex(field);
    }
}

TEST(ValuesModConvert, IsGermanOnlyForDeInAnyCase) {
    // IsGerman matches exactly the two letters DE in any case. It does no trimming, so " DE"
    // fails, and longer codes such as "DEU" fail too.
    for (std::string_view de : {"DE", "de", "De", "dE"}) EXPECT_TRUE(modConvert::IsGerman(de)) << de;
    for (std::string_view other : {"", "EN", "D", "DEU", "FR", " DE"}) EXPECT_FALSE(modConvert::IsGerman(other)) << other;
}

}  // namespace
}  // namespace VYTachoData
