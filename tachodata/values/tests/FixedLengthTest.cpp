// Every fixed-length class takes exactly its width; any other length raises
// 380, reads nothing out of bounds and leaves the content as it was.
#include <gtest/gtest.h>

#include <random>

#include "ErrorNumber.h"
#include "values/ApprovalNumber.h"
#include "values/CardNumber.h"
#include "values/Certificate.h"
#include "values/DailyPresenceCounter.h"
#include "values/Datef.h"
#include "values/ExtendedSerialNumber.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/Language.h"
#include "values/Name.h"
#include "values/TyreSize.h"
#include "values/VehicleIdentificationNumber.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/VehicleRegistrationNumber.h"
#include "values/VuDataBlockCounter.h"
#include "values/VuPartNumber.h"
#include "values/VuSoftwareVersion.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

// Everything an object holds, as text to compare.
template <class T>
std::string Dump(const T& value) {
    // The requires-expression is checked at compile time. Classes with a code page get its number
    // appended after a slash, so a failed setValue that changed only the code page would still
    // show up.
    std::string out = modConvert::StringToHex(value.Value());
    if constexpr (requires { value.CodePage(); }) out += "/" + std::to_string(value.CodePage()->Value());
    return out;
}
// Both 36-byte Name parts are dumped, so a rejected value that overwrote only the surname or only
// the first names is caught.
std::string Dump(const HolderName& value) {
    return Dump(*value.HolderSurename()) + "|" + Dump(*value.HolderFirstNames());
}
// The nation number is dumped next to the registration number, so neither part can change
// unnoticed.
std::string Dump(const VehicleRegistrationIdentification& value) {
    return std::to_string(value.VehicleRegistrationNation()->Value()) + "|" + Dump(*value.VehicleRegistrationNumber());
}

// Pairs each class with the single byte count its setValue accepts; TYPED_TEST runs the body once
// per pair.
template <class T, std::size_t Width>
struct Fixed {
    using Class = T;
    static constexpr std::size_t kWidth = Width;
};

template <class F>
class ValuesFixedLength : public ::testing::Test {};

using Classes = ::testing::Types<
    Fixed<Name, 36>, Fixed<Address, 36>, Fixed<HolderName, 72>, Fixed<Language, 2>,
    Fixed<VehicleIdentificationNumber, 17>, Fixed<VehicleRegistrationNumber, 14>,
    Fixed<VehicleRegistrationIdentification, 15>, Fixed<CardNumber, 16>, Fixed<FullCardNumber, 18>,
    Fixed<ExtendedSerialNumber, 8>, Fixed<ApprovalNumber, 8>, Fixed<VuPartNumber, 16>, Fixed<VuSoftwareVersion, 4>,
    Fixed<TyreSize, 15>, Fixed<Certificate, 194>, Fixed<Datef, 4>, Fixed<DailyPresenceCounter, 2>,
    Fixed<VuDataBlockCounter, 2>>;
TYPED_TEST_SUITE(ValuesFixedLength, Classes);

TYPED_TEST(ValuesFixedLength, OnlyItsWidthIsAcceptedAndFailuresChangeNothing) {
    constexpr std::size_t width = TypeParam::kWidth;
    // Seeding with the width makes each class's bytes reproducible while giving different classes
    // different data.
    std::mt19937 random(static_cast<unsigned>(width));
    auto generate = [&](std::size_t size) {
        // Exactly sized heap blocks, so a read past the end is caught by ASan.
        Bytes bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return bytes;
    };

    typename TypeParam::Class value;
    const Bytes first = generate(width);
    value.setValue(first);
    // Everything is compared against this snapshot. A rejected size must leave it untouched,
    // including the code page and sub-objects.
    const std::string stored = Dump(value);

    // For Datef (width 4), this tries sizes 0 to 9 except 4, which is nine wrong lengths. Sizes 0
    // and width+1 cover empty input and input that is one byte too long.
    for (std::size_t size = 0; size <= 2 * width + 1; ++size) {
        if (size == width) continue;
        const Bytes wrong = generate(size);
        EXPECT_EQ(ErrorNumberOf([&] { value.setValue(wrong); }), kInvalidPropertyValue) << size;
        EXPECT_EQ(Dump(value), stored) << size;
    }

    // Flipping the last bit must change the dump. This proves the dump reflects the content, so
    // the unchanged checks above could actually fail.
    Bytes second = first;
    second.back() ^= 0x01;
    value.setValue(second);
    EXPECT_NE(Dump(value), stored);
}

TEST(ValuesFixedLength, ValueGivesBackWhatWasStored) {
    const Bytes card{0x01, 0x0D, 'D', 'F', '0', '0', '0', '0', '1', '2', '3', '4', '5', '6', '7', '8', '0', '1'};
    FullCardNumber fullCardNumber;
    fullCardNumber.setValue(card);
    EXPECT_EQ(fullCardNumber.Value(), card);

    const Bytes serial{0x80, 0x00, 0x00, 0x01, 0x12, 0x23, 0x07, 0x21};
    ExtendedSerialNumber serialNumber;
    serialNumber.setValue(serial);
    EXPECT_EQ(serialNumber.Value(), serial);

    const Bytes date{0x20, 0x24, 0x02, 0x29};
    Datef datef;
    datef.setValue(date);
    EXPECT_EQ(datef.Value(), date);

    // Texts behind a code page give back their characters alone.
    Bytes name(36, 'x');
    // Byte 0 is the code page. Value returns only the 35 character bytes after it.
    name[0] = 1;
    Name holder;
    holder.setValue(name);
    EXPECT_EQ(holder.Value(), Bytes(35, 'x'));
}

// Name, Address and VehicleRegistrationNumber expect one byte less than their fixed width (36→35,
// 14→13), because the code page byte is not part of Value.
TEST(ValuesFixedLength, EmptyTextsAreBlanksOfTheirWidth) {
    struct Case {
        const char* name;
        Bytes value;
        std::size_t width;
    };
    const Case cases[] = {
        {"Name", Name().Value(), 35},
        {"Address", Address().Value(), 35},
        {"CardNumber", CardNumber().Value(), 16},
        {"Certificate", Certificate().Value(), 194},
        {"VehicleIdentificationNumber", VehicleIdentificationNumber().Value(), 17},
        {"Language", Language().Value(), 2},
        {"VehicleRegistrationNumber", VehicleRegistrationNumber().Value(), 13},
        {"ApprovalNumber", ApprovalNumber().Value(), 8},
        {"VuPartNumber", VuPartNumber().Value(), 16},
        {"VuSoftwareVersion", VuSoftwareVersion().Value(), 4},
        {"TyreSize", TyreSize().Value(), 15},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, Bytes(c.width, ' ')) << c.name;
    // A default Name has code page 0, and its text trims to empty because the field is all blanks.
    EXPECT_EQ(Name().CodePage()->Value(), 0);
    EXPECT_EQ(Name().ToString(), "");
}

}  // namespace
}  // namespace VYTachoData
