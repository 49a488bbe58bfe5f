/*
 * Writes the records that VU downloads and card files both carry into the tree through the
 * DumpContext: the signature and validation flags of a signed block, a place record, an activity
 * change and a specific condition. Each writer adds members to the object that is currently open,
 * in a fixed order, so the caller must have opened that object first, with PutList or Begin.
 */
#include "DumpRecords.h"

#include "values/modConvert.h"

namespace tachodump {

using namespace VYTachoData;

// Error is written only when withError is set. The VU activity writer passes false, so activity
// days have no Error member.
void PutSigned(DumpContext& c, const SignedBlock& block, bool withError) {
    Put(c, "Signature", block.Signature());
    c.out.Boolean("Validation", block.Validation());
    if (withError) c.out.Boolean("Error", block.Error());
}

void PutPlace(DumpContext& c, const PlaceRecord& p) {
    Put(c, "EntryTime", p.EntryTime());
    Put(c, "EntryTypeDailyWorkPeriod", p.EntryTypeDailyWorkPeriod());
    Put(c, "DailyWorkPeriodCountry", p.DailyWorkPeriodCountry());
    // The region's text depends on the country as well as the region code, so both values are read
    // and given to RegionText instead of going through the generic lookup Put.
    const std::int32_t region = p.DailyWorkPeriodRegion()->Value();
    c.out.Code("DailyWorkPeriodRegion", region,
               RegionText(region, p.DailyWorkPeriodCountry()->Value(), c.language));
    PutOdometer(c, "VehicleOdometerValue", p.VehicleOdometerValue());
}

void PutActivityChange(DumpContext& c, const ActivityChangeInfo& a) {
    c.out.Number("Value", a.Value());
    Put(c, "SlotNumber", a.SlotNumber());
    Put(c, "DrivingStatus", a.DrivingStatus());
    Put(c, "CardStatus", a.CardStatus());
    Put(c, "CurrentActivity", a.CurrentActivity());
    // TimeOfChange is checked only when it is read. If it is refused, the field is written as
    // invalid, with its raw bytes taken as the last two of Value's LongToString bytes, and the
    // members written before it stay.
    const Bytes word = modConvert::LongToString(a.Value());
    PutChecked(c, "TimeOfChange", ByteView(word).last(2),
               [&] {
                   const auto time = a.TimeOfChange();
                   c.out.Code("TimeOfChange", time->Value(), time->ToString("hh:nn"));
               });
}

void PutSpecificCondition(DumpContext& c, const SpecificConditionRecord& r) {
    Put(c, "EntryTime", r.EntryTime());
    Put(c, "SpecificConditionType", r.SpecificConditionType());
}

}  // namespace tachodump
