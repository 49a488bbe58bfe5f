#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "values/CardNumber.h"
#include "values/Name.h"
#include "values/TyreSize.h"
#include "values/VehicleRegistrationNumber.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

// Code page byte, then text padded with `fill` to `chars` characters.
Bytes Field(std::uint8_t codePage, std::string_view text, std::size_t chars, std::uint8_t fill) {
    Bytes out{codePage};
    out.insert(out.end(), text.begin(), text.end());
    out.resize(chars + 1, fill);
    return out;
}

TEST(ValuesName, TextIsTrimmedAndKeepsLatin1Characters) {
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
    EXPECT_EQ(ErrorNumberOf([&] { name.setValue(Field(2, "MEIER", 34, ' ')); }), kInvalidPropertyValue);
    EXPECT_EQ(name.ToString(), "SCHMIDT");
    EXPECT_EQ(name.CodePage()->Value(), 1);
    EXPECT_EQ(name.CodePage(), codePage);
}

TEST(ValuesName, CodePageIsNotAppliedAndStaysShared) {
    Address address;
    const auto codePage = address.CodePage();
    address.setValue(Field(7, "  Hauptstra\xDF" "e 1  ", 35, 0));
    EXPECT_EQ(address.ToString(), "Hauptstra\xC3\x9F" "e 1");
    EXPECT_EQ(address.CodePage(), codePage);
    EXPECT_EQ(codePage->Value(), 7);
}

TEST(ValuesVehicleRegistrationNumber, ThirteenCharactersBehindTheCodePage) {
    VehicleRegistrationNumber number;
    number.setValue(Field(1, "B-AB 123", 13, ' '));
    EXPECT_EQ(number.ToString(), "B-AB 123");
    EXPECT_EQ(number.Value().size(), 13u);
}

TEST(ValuesCardNumber, PartsAreCharacterPositions) {
    CardNumber number;
    const std::string_view text = "1234567890ABCDEF";
    number.setValue(Bytes(text.begin(), text.end()));
    EXPECT_EQ(number.DriverIdentification(), "1234567890ABCD");
    EXPECT_EQ(number.OwnerIdentification(), "1234567890ABC");
    EXPECT_EQ(number.CardConsecutiveIndex(), "D");
    EXPECT_EQ(number.CardReplacementIndex(), "E");
    EXPECT_EQ(number.CardRenewalIndex(), "F");
    EXPECT_EQ(number.ToString(), text);
}

TEST(ValuesCardNumber, EmptyPartsAreBlanks) {
    const CardNumber number;
    EXPECT_EQ(number.DriverIdentification(), std::string(14, ' '));
    EXPECT_EQ(number.CardRenewalIndex(), " ");
    EXPECT_EQ(number.ToString(), "");
}

TEST(ValuesFixedText, ToStringTrimsNulsAndBlanks) {
    TyreSize tyre;
    const Bytes raw{' ', '3', '1', '5', '/', '8', '0', ' ', 'R', '2', '2', '.', '5', 0, 0};
    tyre.setValue(raw);
    EXPECT_EQ(tyre.ToString(), "315/80 R22.5");
    EXPECT_EQ(tyre.Value(), raw);
}

}  // namespace
}  // namespace VYTachoData
