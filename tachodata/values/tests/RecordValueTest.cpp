/*
 * Covers value classes that split one raw record into sub-objects held by shared pointer. Each
 * test takes a sub-object pointer before or after setValue and checks that decoding refills the
 * same object in place rather than replacing it. So anyone holding the pointer sees the new
 * content. BCDString is also tested alone: it renders bytes as hex-digit text and reads a decimal
 * number only when every nibble is 0–9.
 */
#include <gtest/gtest.h>

#include "values/BCDString.h"
#include "values/DailyPresenceCounter.h"
#include "values/ExtendedSerialNumber.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/VuDataBlockCounter.h"

namespace VYTachoData {
namespace {

// Joins string pieces into one Bytes, so a binary header such as "\x01\x0D" can be written apart
// from the text that follows it.
Bytes Concat(std::initializer_list<std::string_view> parts) {
    Bytes out;
    for (auto part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(ValuesHolderName, SurnameThenFirstNames) {
    HolderName holder;
    const auto surname = holder.HolderSurename();
    const auto firstNames = holder.HolderFirstNames();
    // 72 bytes hold two 36-byte Names. Each starts with its code page byte (set to 1 here): the
    // surname at offset 0 and the first names at offset 36.
    Bytes raw(72, ' ');
    raw[0] = 1;
    raw[36] = 1;
    const std::string_view last = "MUSTERMANN", first = "ERIKA";
    std::copy(last.begin(), last.end(), raw.begin() + 1);
    std::copy(first.begin(), first.end(), raw.begin() + 37);
    holder.setValue(raw);
    EXPECT_EQ(holder.HolderSurename()->ToString(), "MUSTERMANN");
    EXPECT_EQ(holder.HolderFirstNames()->ToString(), "ERIKA");

    // Decoding again fills the same sub-objects.
    raw[1] = 'N';
    // Decoding again must keep both sub-object pointers. The surname pointer taken before the
    // first decode now reads "NUSTERMANN".
    holder.setValue(raw);
    EXPECT_EQ(holder.HolderSurename(), surname);
    EXPECT_EQ(holder.HolderFirstNames(), firstNames);
    EXPECT_EQ(surname->ToString(), "NUSTERMANN");
}

TEST(ValuesFullCardNumber, TypeNationAndNumber) {
    FullCardNumber card;
    const auto number = card.CardNumber();
    // Byte 0 is the card type (1), and byte 1 is the issuing member state (0x0D = 13). The
    // remaining 16 bytes form the CardNumber, and ToString shows only those 16 characters.
    card.setValue(Concat({"\x01\x0D", "DF00001234567801"}));
    EXPECT_EQ(card.CardType()->Value(), 1);
    EXPECT_EQ(card.CardIssuingMemberState()->Value(), 13);
    EXPECT_EQ(card.CardNumber(), number);
    EXPECT_EQ(number->DriverIdentification(), "DF000012345678");
    EXPECT_EQ(card.ToString(), "DF00001234567801");
}

TEST(ValuesVehicleRegistrationIdentification, NationAndNumber) {
    VehicleRegistrationIdentification vehicle;
    // Byte 0x0D is the nation. The following 14 bytes are a VehicleRegistrationNumber whose first
    // byte (1) is its code page, and its trailing blanks are trimmed from the text.
    vehicle.setValue(Concat({"\x0D\x01", "M-XY 4711    "}));
    EXPECT_EQ(vehicle.VehicleRegistrationNation()->Value(), 13);
    EXPECT_EQ(vehicle.VehicleRegistrationNumber()->CodePage()->Value(), 1);
    EXPECT_EQ(vehicle.VehicleRegistrationNumber()->ToString(), "M-XY 4711");
}

TEST(ValuesExtendedSerialNumber, Parts) {
    ExtendedSerialNumber serial;
    // Traced: bytes 80 00 00 01 are read big-endian into a signed int32 (bit pattern 0x80000001).
    // 12 23 is the BCD MonthYear "1223", 07 is Kind "h07", and 21 is the manufacturer code.
    serial.setValue(Bytes{0x80, 0x00, 0x00, 0x01, 0x12, 0x23, 0x07, 0x21});
    EXPECT_EQ(serial.SerialNumber(), static_cast<std::int32_t>(0x80000001u));
    EXPECT_EQ(serial.MonthYear()->ToString(), "1223");
    EXPECT_EQ(serial.Kind()->ToString(), "h07");
    EXPECT_EQ(serial.ManufacturerCode()->Value(), 0x21);
}

TEST(ValuesBCDString, HexTextAndDecimalReading) {
    struct Case {
        Bytes bytes;
        std::string text;
        std::int32_t decimal;
    };
    // Decimal gives -1 when any nibble is above 9 (in either half of the byte) or when there are
    // more than 8 digits, as with 5 bytes. Empty input gives 0 and empty text.
    const Case cases[] = {
        {{}, "", 0},
        {{0x12, 0x34}, "1234", 1234},
        {{0x00, 0x05}, "0005", 5},
        {{0x99, 0x99, 0x99, 0x99}, "99999999", 99999999},
        {{0x1A}, "1A", -1},
        {{0xA1}, "A1", -1},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, "0102030405", -1},
    };
    for (const auto& c : cases) {
        BCDString bcd;
        bcd.setValue(c.bytes);
        EXPECT_EQ(bcd.Value(), c.bytes);
        EXPECT_EQ(bcd.ToString(), c.text);
        EXPECT_EQ(bcd.Decimal(), c.decimal) << c.text;
    }
}

TEST(ValuesBcdCounter, CountersHoldTwoBcdBytes) {
    DailyPresenceCounter presence;
    // The Counter pointer exists before setValue and is filled in place, so this copy reads 0123.
    const auto digits = presence.Counter();
    presence.setValue(Bytes{0x01, 0x23});
    EXPECT_EQ(digits->ToString(), "0123");
    EXPECT_EQ(digits->Decimal(), 123);
    EXPECT_EQ(presence.Counter(), digits);

    VuDataBlockCounter block;
    // Unlike the text classes, a default VuDataBlockCounter holds no bytes at all.
    EXPECT_TRUE(block.Value().empty());
    block.setValue(Bytes{0x99, 0x99});
    EXPECT_EQ(block.Counter()->Decimal(), 9999);
}

}  // namespace
}  // namespace VYTachoData
