/*
 * Holds one place record: a 4-byte entry time, a 1-byte entry type, country and region bytes and a
 * 3-byte odometer, 10 bytes in all. setValue has no width check; VuPlaceDailyWorkPeriodRecord,
 * which embeds one, checks its own total width.
 */
#pragma once
// Place where a daily work period began or ended.
#include <cstdint>
#include <memory>

#include "lookup/EntryTypeDailyWorkPeriod.h"
#include "lookup/NationNumeric.h"
#include "lookup/RegionNumeric.h"
#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class PlaceRecord {
public:
    static constexpr std::size_t kWidth = 10;
    std::shared_ptr<TimeReal> EntryTime() const { return entryTime_; }
    std::shared_ptr<VYTachoData::EntryTypeDailyWorkPeriod> EntryTypeDailyWorkPeriod() const { return entryType_; }
    std::shared_ptr<NationNumeric> DailyWorkPeriodCountry() const { return country_; }
    std::shared_ptr<RegionNumeric> DailyWorkPeriodRegion() const { return region_; }
    std::int32_t VehicleOdometerValue() const { return odometer_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<TimeReal> entryTime_ = Make<TimeReal>();
    std::shared_ptr<VYTachoData::EntryTypeDailyWorkPeriod> entryType_ =
        Make<VYTachoData::EntryTypeDailyWorkPeriod>();
    std::shared_ptr<NationNumeric> country_ = Make<NationNumeric>();
    std::shared_ptr<RegionNumeric> region_ = Make<RegionNumeric>();
    // The raw 3-byte value is kept as a plain integer, not a lookup object.
    std::int32_t odometer_ = 0;
};

}  // namespace VYTachoData
