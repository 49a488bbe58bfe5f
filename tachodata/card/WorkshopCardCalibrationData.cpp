#include "WorkshopCardCalibrationData.h"

#include "values/ByteCursor.h"

namespace VYTachoData {

void WorkshopCardCalibrationRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*purpose_, 1);
    c.Into(*vin_, VYTachoData::VehicleIdentificationNumber::kWidth);
    c.Into(*vehicle_, VYTachoData::VehicleRegistrationIdentification::kWidth);
    c.ScalarInto(*w_, 2);
    c.ScalarInto(*k_, 2);
    c.ScalarInto(*l_, 2);
    c.Into(*tyreSize_, VYTachoData::TyreSize::kWidth);
    c.ScalarInto(*authorisedSpeed_, 1);
    c.ScalarInto(*oldOdometer_, 3);
    c.ScalarInto(*newOdometer_, 3);
    c.ScalarInto(*oldTime_, 4);
    c.ScalarInto(*newTime_, 4);
    c.ScalarInto(*nextCalibration_, 4);
    c.Into(*vuPartNumber_, VYTachoData::VuPartNumber::kWidth);
    c.Into(*vuSerial_, ExtendedSerialNumber::kWidth);
    c.Into(*sensorSerial_, ExtendedSerialNumber::kWidth);
}

void WorkshopCardCalibrationData::Decode(ByteView raw) {
    totalNumber_ = ByteCursor(raw).Int(2);
    CyclicCardRecordList::Decode(raw);
}

}  // namespace VYTachoData
