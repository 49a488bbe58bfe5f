// Range checks of every scalar value class and their text forms.
#include <gtest/gtest.h>

#include <limits>

#include "ErrorNumber.h"
#include "values/CardActivityLengthRange.h"
#include "values/CardPersonaliserID.h"
#include "values/CardStructureVersion.h"
#include "values/CodePage.h"
#include "values/Distance.h"
#include "values/IcIdentifier.h"
#include "values/IcManufacturingReferences.h"
#include "values/IcSerialNumber.h"
#include "values/KConstantOfRecordingEquipment.h"
#include "values/Kind.h"
#include "values/LTyreCircumference.h"
#include "values/NoOfCalibrationRecords.h"
#include "values/NoOfCardPlaceRecords.h"
#include "values/NoOfCardVehicleRecords.h"
#include "values/NoOfCompanyActivityRecords.h"
#include "values/NoOfControlActivityRecords.h"
#include "values/NoOfEventsPerType.h"
#include "values/NoOfFaultsPerType.h"
#include "values/OdometerShort.h"
#include "values/OverspeedNumber.h"
#include "values/SimilarEventsNumber.h"
#include "values/Speed.h"
#include "values/TimeOfChange.h"
#include "values/TimeReal.h"
#include "values/WVehicleCharacteristicConstant.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;
// These serve as range bounds for classes that accept every int32, and as the probe value at the
// end of the test.
constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

// kMin and kMax are the inclusive limits that setValue must accept; the values just outside them
// must raise.
template <class T, std::int32_t Min, std::int32_t Max>
struct Range {
    using Class = T;
    static constexpr std::int32_t kMin = Min, kMax = Max;
};

template <class R>
class ValuesScalarRange : public ::testing::Test {};

using Ranges = ::testing::Types<
    Range<CodePage, 0, 255>, Range<Speed, 0, 255>, Range<Kind, 0, 255>, Range<CardPersonaliserID, 0, 255>,
    Range<SimilarEventsNumber, 0, 255>, Range<OverspeedNumber, 0, 255>, Range<NoOfEventsPerType, 0, 255>,
    Range<NoOfFaultsPerType, 0, 255>, Range<NoOfCardPlaceRecords, 0, 255>, Range<NoOfCalibrationRecords, 0, 255>,
    Range<Distance, 0, 65535>, Range<CardStructureVersion, 0, 65535>, Range<IcIdentifier, 0, 65535>,
    Range<NoOfCardVehicleRecords, 0, 65535>, Range<NoOfCompanyActivityRecords, 0, 65535>,
    Range<NoOfControlActivityRecords, 0, 65535>, Range<CardActivityLengthRange, 0, 65535>,
    Range<WVehicleCharacteristicConstant, 0, 65535>, Range<KConstantOfRecordingEquipment, 0, 65535>,
    Range<LTyreCircumference, 0, 65535>, Range<TimeOfChange, 0, 1439>, Range<OdometerShort, 0, 16777215>,
    Range<TimeReal, kIntMin, kIntMax>, Range<IcSerialNumber, kIntMin, kIntMax>,
    Range<IcManufacturingReferences, kIntMin, kIntMax>>;
TYPED_TEST_SUITE(ValuesScalarRange, Ranges);

// Every class starts at 0, and both limits must be stored exactly.
TYPED_TEST(ValuesScalarRange, StartsAtZeroAcceptsItsRangeAndKeepsValueOnError) {
    typename TypeParam::Class scalar;
    EXPECT_EQ(scalar.Value(), 0);
    for (std::int32_t v : {TypeParam::kMin, TypeParam::kMax}) {
        scalar.setValue(v);
        EXPECT_EQ(scalar.Value(), v);
    }
    // For full-range classes, kMin - 1 and kMax + 1 would overflow, so if constexpr drops those
    // checks at compile time.
    if constexpr (TypeParam::kMin > kIntMin) {
        EXPECT_EQ(ErrorNumberOf([&] { scalar.setValue(TypeParam::kMin - 1); }), kInvalidPropertyValue);
    }
    if constexpr (TypeParam::kMax < kIntMax) {
        EXPECT_EQ(ErrorNumberOf([&] { scalar.setValue(TypeParam::kMax + 1); }), kInvalidPropertyValue);
    }
    // For Speed (0..255), kIntMin raises, and Value stays 255, the last value set successfully
    // after the failed out-of-range attempts. For TimeReal, the call succeeds and Value becomes
    // kIntMin.
    EXPECT_EQ(ErrorNumberOf([&] { scalar.setValue(kIntMin); }),
              TypeParam::kMin == kIntMin ? 0 : kInvalidPropertyValue);
    EXPECT_EQ(scalar.Value(), TypeParam::kMin == kIntMin ? kIntMin : TypeParam::kMax);
}

// Returns the text form of a freshly set scalar.
template <class T>
std::string HexText(std::int32_t v) {
    T scalar;
    scalar.setValue(v);
    return scalar.ToString();
}

// The digit count after "h" follows the range: 2 digits for 0..255 classes and 4 for 16-bit ones.
// 32-bit classes get 8 digits in two's complement, so -1 gives hFFFFFFFF.
TEST(ValuesScalarValue, HexTextForms) {
    EXPECT_EQ(HexText<CardStructureVersion>(0x0100), "h0100");
    EXPECT_EQ(HexText<IcIdentifier>(0xABCD), "hABCD");
    EXPECT_EQ(HexText<Kind>(7), "h07");
    EXPECT_EQ(HexText<CardPersonaliserID>(0xFF), "hFF");
    EXPECT_EQ(HexText<IcSerialNumber>(0x1A2B), "h00001A2B");
    EXPECT_EQ(HexText<IcSerialNumber>(-1), "hFFFFFFFF");
    EXPECT_EQ(HexText<IcManufacturingReferences>(kIntMin), "h80000000");
}

// Any 3-byte reading is kept, so that the record holding it still decodes;
// Check refuses the readings the data dictionary does not allow.
TEST(ValuesOdometerShort, KeepsEveryReadingAndChecksTheRange) {
    // Default text is "0". 16777215 (all three bytes 0xFF) shows as empty text, while 9999999
    // still prints. Check accepts 16777215 but refuses 16777214, so only that single all-ones
    // reading passes above 9999999.
    OdometerShort odometer;
    EXPECT_EQ(odometer.ToString(), "0");
    odometer.setValue(16777215);
    EXPECT_EQ(odometer.Value(), 16777215);
    EXPECT_EQ(odometer.ToString(), "");
    odometer.setValue(9999999);
    EXPECT_EQ(odometer.ToString(), "9999999");
    for (std::int32_t good : {0, 9999999, 16777215})
        EXPECT_EQ(ErrorNumberOf([&] { OdometerShort::Check(good); }), 0) << good;
    for (std::int32_t bad : {10000000, 16777214, -1})
        EXPECT_EQ(ErrorNumberOf([&] { OdometerShort::Check(bad); }), kInvalidPropertyValue) << bad;
    // setValue enforces only the three-byte limit, so 10000000 is stored even though Check refused
    // it above.
    odometer.setValue(10000000);
    EXPECT_EQ(odometer.Value(), 10000000);
}

// The value counts minutes: 1439 = 23*60+59 gives 23:59, and 61 gives 01:01. Date parts of the
// pattern yield 1899-12-30, because only a time is held.
TEST(ValuesTimeOfChange, FormatsMinutesAfterMidnight) {
    TimeOfChange time;
    EXPECT_EQ(time.ToString("hh:nn"), "00:00");
    time.setValue(1439);
    EXPECT_EQ(time.ToString("hh:nn"), "23:59");
    EXPECT_EQ(time.ToString("h:nn:ss"), "23:59:00");
    EXPECT_EQ(time.ToString("yyyy-mm-dd"), "1899-12-30");
    time.setValue(61);
    EXPECT_EQ(time.ToString("hh:nn"), "01:01");
    // 1440 is one past the last minute of a day; the failed set leaves 61.
    EXPECT_EQ(ErrorNumberOf([&] { time.setValue(1440); }), kInvalidPropertyValue);
    EXPECT_EQ(time.Value(), 61);
}

// Values are read as unsigned seconds since 1970 UTC. -1 becomes 4294967295, giving 2106-02-07
// 06:28:15. kIntMin becomes 2^31, one second after kIntMax (2038-01-19 03:14:07).
TEST(ValuesTimeReal, ToDateCoversTheUnsignedRange) {
    using namespace std::chrono;
    struct Case {
        std::int32_t value;
        sys_seconds date;
        std::string_view text;
    };
    // 1709190000 = 1704067200 (2024-01-01) + 59 days (5097600) + 7 hours (25200), which gives
    // 29.02.2024 07:00:00.
    const Case cases[] = {
        {0, sys_days{year{1970} / January / 1}, "01.01.1970 00:00:00"},
        {-1, sys_days{year{2106} / February / 7} + hours{6} + minutes{28} + seconds{15}, "07.02.2106 06:28:15"},
        {kIntMax, sys_days{year{2038} / January / 19} + hours{3} + minutes{14} + seconds{7}, "19.01.2038 03:14:07"},
        {kIntMin, sys_days{year{2038} / January / 19} + hours{3} + minutes{14} + seconds{8}, "19.01.2038 03:14:08"},
        {1709190000, sys_days{year{2024} / February / 29} + hours{7}, "29.02.2024 07:00:00"},
    };
    for (const auto& c : cases) {
        TimeReal time;
        time.setValue(c.value);
        EXPECT_EQ(time.ToDate(), c.date) << c.value;
        EXPECT_EQ(time.ToString("dd.mm.yyyy hh:nn:ss"), c.text) << c.value;
    }
}

}  // namespace
}  // namespace VYTachoData
