// Value ranges of the enumeration classes: 380 outside, previous value kept.
#include <gtest/gtest.h>

#include <limits>

#include "LookupTestSupport.h"
#include "lookup/CalibrationPurpose.h"
#include "lookup/CardDownloading.h"
#include "lookup/CardSlotsStatus.h"
#include "lookup/CardStatus.h"
#include "lookup/ClockStop.h"
#include "lookup/CompanyActivityType.h"
#include "lookup/ControlType.h"
#include "lookup/CurrentActivity.h"
#include "lookup/Display.h"
#include "lookup/DrivingStatus.h"
#include "lookup/EntryTypeDailyWorkPeriod.h"
#include "lookup/EquipmentType.h"
#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "lookup/InputChannel.h"
#include "lookup/ManufacturerCode.h"
#include "lookup/NationNumeric.h"
#include "lookup/Printing.h"
#include "lookup/RegionNumeric.h"
#include "lookup/SignalState.h"
#include "lookup/SlotNumber.h"
#include "lookup/SpecificConditionType.h"
#include "lookup/Status.h"
#include "lookup/VuDownloading.h"

namespace VYTachoData::test {
namespace {

// check is CheckRange instantiated for the class, so one table drives every class with its own
// upper bound.
struct RangeCase {
    const char* klass;
    void (*check)(std::int32_t max);
    std::int32_t max;
};

// min 0 and max are taken; -1, max + 1 and the int extremes raise 380 and
// leave the value as it was.
template <class T>
void CheckRange(std::int32_t max) {
    T t;
    // A new object starts at 0.
    EXPECT_EQ(t.Value(), 0);
    t.setValue(max);
    EXPECT_EQ(t.Value(), max);
    // max + 1 cannot overflow because max is at most 255. The int extremes check the bounds from
    // far outside.
    for (std::int32_t bad :
         {-1, max + 1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        // A rejected setValue raises kInvalidPropertyValue and the stored max stays in place, so a
        // failed write leaves no partial value.
        EXPECT_EQ(ErrorNumberOf([&] { t.setValue(bad); }), kInvalidPropertyValue) << bad;
        EXPECT_EQ(t.Value(), max);
    }
    // 0 must still be accepted after the failed writes.
    t.setValue(0);
    EXPECT_EQ(t.Value(), 0);
}

// The one-bit classes end at 1, CurrentActivity at 3, ClockStop and EntryTypeDailyWorkPeriod at 5,
// and each byte-wide class at 255, including the packed ControlType and Status.
const RangeCase kRanges[] = {
    {"CardStatus", CheckRange<CardStatus>, 1},
    {"SlotNumber", CheckRange<SlotNumber>, 1},
    {"DrivingStatus", CheckRange<DrivingStatus>, 1},
    {"CardDownloading", CheckRange<CardDownloading>, 1},
    {"VuDownloading", CheckRange<VuDownloading>, 1},
    {"Printing", CheckRange<Printing>, 1},
    {"Display", CheckRange<Display>, 1},
    {"InputChannel", CheckRange<InputChannel>, 1},
    {"SignalState", CheckRange<SignalState>, 1},
    {"CurrentActivity", CheckRange<CurrentActivity>, 3},
    {"ClockStop", CheckRange<ClockStop>, 5},
    {"EntryTypeDailyWorkPeriod", CheckRange<EntryTypeDailyWorkPeriod>, 5},
    {"EquipmentType", CheckRange<EquipmentType>, 255},
    {"EventFaultType", CheckRange<EventFaultType>, 255},
    {"EventFaultRecordPurpose", CheckRange<EventFaultRecordPurpose>, 255},
    {"SpecificConditionType", CheckRange<SpecificConditionType>, 255},
    {"CalibrationPurpose", CheckRange<CalibrationPurpose>, 255},
    {"CompanyActivityType", CheckRange<CompanyActivityType>, 255},
    {"ControlType", CheckRange<ControlType>, 255},
    {"NationNumeric", CheckRange<NationNumeric>, 255},
    {"RegionNumeric", CheckRange<RegionNumeric>, 255},
    {"ManufacturerCode", CheckRange<ManufacturerCode>, 255},
    {"Status", CheckRange<Status>, 255},
};

TEST(LookupValueRange, OutsideRangeRaises380AndKeepsValue) {
    for (const auto& c : kRanges) {
        SCOPED_TRACE(c.klass);
        c.check(c.max);
    }
}

// Unlike the classes in kRanges, CardSlotsStatus is stored unchanged for every int32 value tried,
// negatives and both extremes included.
TEST(LookupValueRange, CardSlotsStatusTakesAnyValue) {
    CardSlotsStatus status;
    for (std::int32_t v :
         {std::numeric_limits<std::int32_t>::min(), -1, 0, 0x31, 0x1234, std::numeric_limits<std::int32_t>::max()}) {
        status.setValue(v);
        EXPECT_EQ(status.Value(), v);
    }
}

}  // namespace
}  // namespace VYTachoData::test
