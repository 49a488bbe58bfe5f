#pragma once
// Parts of the tree that VU downloads and card files share: lists, the
// signature of a signed block, and the records both carry.
#include <string_view>

#include "DumpValues.h"
#include "values/SignedBlock.h"
#include "vu/ActivityChangeInfo.h"
#include "vu/PlaceRecord.h"
#include "vu/SpecificConditionRecord.h"

namespace tachodump {

// A list: one unnamed object per item, its contents written by each.
template <class List, class Each>
void PutList(DumpContext& c, std::string_view name, const List& list, Each&& each) {
    c.out.BeginList(name);
    for (const auto& item : list) {
        c.out.Begin({});
        each(*item);
        c.out.End();
    }
    c.out.EndList();
}

// Signature and Validation; Error too for blocks that collect field errors.
void PutSigned(DumpContext& c, const VYTachoData::SignedBlock& block, bool withError = true);

void PutPlace(DumpContext& c, const VYTachoData::PlaceRecord& p);
// One activity change of a VU day or a card day; TimeOfChange as a code:
// its minutes and "hh:nn".
void PutActivityChange(DumpContext& c, const VYTachoData::ActivityChangeInfo& a);
void PutSpecificCondition(DumpContext& c, const VYTachoData::SpecificConditionRecord& r);

// The vehicle and calibration values of a VU or workshop card calibration record.
template <class Record>
void PutCalibration(DumpContext& c, const Record& r) {
    Put(c, "VehicleIdentificationNumber", r.VehicleIdentificationNumber());
    Put(c, "VehicleRegistrationIdentification", r.VehicleRegistrationIdentification());
    Put(c, "WVehicleCharacteristicConstant", r.WVehicleCharacteristicConstant());
    Put(c, "KConstantOfRecordingEquipment", r.KConstantOfRecordingEquipment());
    Put(c, "LTyreCircumference", r.LTyreCircumference());
    Put(c, "TyreSize", r.TyreSize());
    Put(c, "AuthorisedSpeed", r.AuthorisedSpeed());
    Put(c, "OldOdometerValue", r.OldOdometerValue());
    Put(c, "NewOdometerValue", r.NewOdometerValue());
    Put(c, "OldTimeValue", r.OldTimeValue());
    Put(c, "NewTimeValue", r.NewTimeValue());
    Put(c, "NextCalibrationDate", r.NextCalibrationDate());
}

}  // namespace tachodump
