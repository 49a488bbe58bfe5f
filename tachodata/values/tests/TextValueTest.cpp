/*
 * Tests text fields that decode raw characters into UTF-8 text. Name-like fields take a code page
 * byte followed by characters. Value keeps the raw characters, CodePage keeps the page as a shared
 * object, and ToString decodes through that page and trims NULs and outer blanks. DisplayText does
 * the decoding. It maps each byte through the page's table, replaces undefined bytes and control
 * characters with U+FFFD, and treats an all-0xFF field as unset. CardNumber splits its 16
 * characters into parts by position.
 */
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "values/CardNumber.h"
#include "values/DisplayText.h"
#include "values/Name.h"
#include "values/TyreSize.h"
#include "values/VehicleRegistrationNumber.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

// Code page byte, then text padded with `fill` to `chars` characters.
Bytes Field(std::uint8_t codePage, std::string_view text, std::size_t chars, std::uint8_t fill) {
    // For example, Field(1, "SCHMIDT", 35, ' ') gives 36 bytes: code page 1, 7 letters, then 28
    // blanks. resize pads to chars+1 because the code page byte comes first.
    Bytes out{codePage};
    out.insert(out.end(), text.begin(), text.end());
    out.resize(chars + 1, fill);
    return out;
}

TEST(ValuesName, TextIsTrimmedAndKeepsLatin1Characters) {
    // The raw field is code page 1, six Latin-1 characters, NUL padding, and five trailing blanks.
    // ToString trims both kinds of padding and turns 0xFC into two UTF-8 bytes. Value keeps the
    // single byte 0xFC.
    Bytes raw = Field(1, "M\xFCller", 35, 0);
    std::fill(raw.end() - 5, raw.end(), ' ');  // NULs, then blanks
    Name name;
    name.setValue(raw);
    EXPECT_EQ(name.ToString(), "M\xC3\xBCller");
    EXPECT_EQ(name.Value()[1], 0xFC);
    EXPECT_EQ(name.CodePage()->Value(), 1);
}

TEST(ValuesName, ShortByOneRaises380AndKeepsTheName) {
    Name name;
    name.setValue(Field(1, "SCHMIDT", 35, ' '));
    const auto codePage = name.CodePage();
    // Field(2, "MEIER", 34, ' ') is 35 bytes, one short of 36. The name, the code page number and
    // the code page object all stay as they were.
    EXPECT_EQ(ErrorNumberOf([&] { name.setValue(Field(2, "MEIER", 34, ' ')); }), kInvalidPropertyValue);
    EXPECT_EQ(name.ToString(), "SCHMIDT");
    EXPECT_EQ(name.CodePage()->Value(), 1);
    EXPECT_EQ(name.CodePage(), codePage);
}

// The text follows the code page; the stored characters stay as they came.
TEST(ValuesName, CodePageIsAppliedToTheTextAndStaysShared) {
    Address address;
    const auto codePage = address.CodePage();
    // Value()[2] is the first character after two leading blanks, because Value excludes the code
    // page byte. The text has those blanks and the trailing blanks and NULs trimmed.
    address.setValue(Field(7, "  \xC1\xE8\xDE\xED\xE1 1  ", 35, 0));
    EXPECT_EQ(address.ToString(), "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 1");  // Αθήνα 1
    EXPECT_EQ(address.Value()[2], 0xC1);
    EXPECT_EQ(address.CodePage(), codePage);
    EXPECT_EQ(codePage->Value(), 7);
}

TEST(ValuesDisplayText, FollowsTheCodePageTrimsAndHidesControls) {
    struct Case {
        std::int32_t codePage;
        Bytes chars;
        std::string text;
    };
    // Pages 12 and 0 are not known, so their bytes decode as Latin-1. Undefined bytes, C0
    // controls, DEL and C1 controls become U+FFFD. NULs inside the text are dropped ("06\0" "1"
    // gives "061"). Only a field made entirely of 0xFF counts as unset; a lone 0xFF after 'A'
    // decodes as a character.
    const Case cases[] = {
        {1, {'M', 0xFC, 'l', 'l', 'e', 'r', ' ', 0, ' '}, "M\xC3\xBCller"},
        {2, {0xA9, 'i', 'm', 'a'}, "\xC5\xA0ima"},                                                  // Šima
        {5, {0xB7, 0xE3, 0xD1, 0xDE, 0xD2}, "\xD0\x97\xD1\x83\xD0\xB1\xD0\xBE\xD0\xB2"},  // Зубов
        {80, {0xFA, 0xD5, 0xC2, 0xCF, 0xD7}, "\xD0\x97\xD1\x83\xD0\xB1\xD0\xBE\xD0\xB2"},  // KOI8-R
        {85, {0xA4}, "\xD1\x94"},                                                                // KOI8-U є
        {15, {0xA4, ' ', '5'}, "\xE2\x82\xAC 5"},                                                // euro sign
        {12, {0xE9}, "\xC3\xA9"},    // no such part: ISO/IEC 8859-1
        {0, {0xE9}, "\xC3\xA9"},
        {3, {'a', 0xA5, 'b'}, "a\xEF\xBF\xBD" "b"},      // undefined in 8859-3
        {1, {'a', 0x07, 'b', 0x1B, 0x7F}, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {1, {'a', 0x85}, "a\xEF\xBF\xBD"},               // C1 control
        {5, {'a', 0x85}, "a\xEF\xBF\xBD"},
        {1, {0xFF, 0xFF, 0xFF}, ""},                      // not set
        {1, {'A', 0xFF}, "A\xC3\xBF"},
        {1, {0, 0, ' ', 0}, ""},
        {1, {'0', '6', 0, '1', ' ', ' '}, "061"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.chars, c.codePage), c.text) << c.codePage << " " << modConvert::StringToHex(c.chars);
}

TEST(ValuesDisplayText, KnownCodePages) {
    // The known pages are 1 through 16 except 12, plus 80 and 85. Neighbours such as 17, 79 and 81
    // are refused.
    for (std::int32_t page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 80, 85}) EXPECT_TRUE(IsKnownCodePage(page)) << page;
    for (std::int32_t page : {0, 12, 17, 79, 81, 128, 255}) EXPECT_FALSE(IsKnownCodePage(page)) << page;
}

TEST(ValuesCardNumber, NotSetIsEmpty) {
    CardNumber number;
    // All 0xFF means no number: the text is empty while Value still returns the 16 raw bytes.
    number.setValue(Bytes(16, 0xFF));
    EXPECT_EQ(number.ToString(), "");
    EXPECT_EQ(number.Value(), Bytes(16, 0xFF));
}

TEST(ValuesVehicleRegistrationNumber, ThirteenCharactersBehindTheCodePage) {
    VehicleRegistrationNumber number;
    // The field has 13 characters after its code page byte, and Value returns exactly those 13.
    number.setValue(Field(1, "B-AB 123", 13, ' '));
    EXPECT_EQ(number.ToString(), "B-AB 123");
    EXPECT_EQ(number.Value().size(), 13u);
}

TEST(ValuesCardNumber, PartsAreCharacterPositions) {
    CardNumber number;
    const std::string_view text = "1234567890ABCDEF";
    number.setValue(Bytes(text.begin(), text.end()));
    // DriverIdentification is characters 1–14 and OwnerIdentification is characters 1–13. The
    // three indexes are the single characters at positions 14, 15 and 16.
    EXPECT_EQ(number.DriverIdentification(), "1234567890ABCD");
    EXPECT_EQ(number.OwnerIdentification(), "1234567890ABC");
    EXPECT_EQ(number.CardConsecutiveIndex(), "D");
    EXPECT_EQ(number.CardReplacementIndex(), "E");
    EXPECT_EQ(number.CardRenewalIndex(), "F");
    EXPECT_EQ(number.ToString(), text);
}

TEST(ValuesCardNumber, EmptyPartsAreBlanks) {
    // The parts are cut from the 16 default blanks without trimming, whereas ToString trims the
    // same blanks to empty.
    const CardNumber number;
    EXPECT_EQ(number.DriverIdentification(), std::string(14, ' '));
    EXPECT_EQ(number.CardRenewalIndex(), " ");
    EXPECT_EQ(number.ToString(), "");
}

TEST(ValuesFixedText, ToStringTrimsNulsAndBlanks) {
    TyreSize tyre;
    // TyreSize has no code page byte. The leading blank and trailing NULs leave the text, but
    // Value returns the raw 15 bytes unchanged.
    const Bytes raw{' ', '3', '1', '5', '/', '8', '0', ' ', 'R', '2', '2', '.', '5', 0, 0};
    tyre.setValue(raw);
    EXPECT_EQ(tyre.ToString(), "315/80 R22.5");
    EXPECT_EQ(tyre.Value(), raw);
}

}  // namespace
}  // namespace VYTachoData
