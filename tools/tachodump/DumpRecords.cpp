#include "DumpRecords.h"

namespace tachodump {

using namespace VYTachoData;

void PutSigned(DumpContext& c, const SignedBlock& block, bool withError) {
    Put(c, "Signature", block.Signature());
    c.out.Boolean("Validation", block.Validation());
    if (withError) c.out.Boolean("Error", block.Error());
}

void PutPlace(DumpContext& c, const PlaceRecord& p) {
    Put(c, "EntryTime", p.EntryTime());
    Put(c, "EntryTypeDailyWorkPeriod", p.EntryTypeDailyWorkPeriod());
    Put(c, "DailyWorkPeriodCountry", p.DailyWorkPeriodCountry());
    Put(c, "DailyWorkPeriodRegion", p.DailyWorkPeriodRegion());
    c.out.Number("VehicleOdometerValue", p.VehicleOdometerValue());
}

void PutSpecificCondition(DumpContext& c, const SpecificConditionRecord& r) {
    Put(c, "EntryTime", r.EntryTime());
    Put(c, "SpecificConditionType", r.SpecificConditionType());
}

}  // namespace tachodump
