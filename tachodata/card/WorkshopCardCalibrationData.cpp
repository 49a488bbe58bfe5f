/*
 * Decodes a workshop calibration record field by field through one cursor, and reads the list's
 * 2-byte total before the cyclic base decodes the records.
 */
#include "WorkshopCardCalibrationData.h"

#include "values/ByteCursor.h"

namespace VYTachoData {

void WorkshopCardCalibrationRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*purpose_, 1);
    DecodeVehicleFields(c);
    c.Into(*vuPartNumber_, VYTachoData::VuPartNumber::kWidth);
    c.Into(*vuSerial_, ExtendedSerialNumber::kWidth);
    c.Into(*sensorSerial_, ExtendedSerialNumber::kWidth);
}

void WorkshopCardCalibrationData::Decode(ByteView raw) {
    totalNumber_ = ByteCursor(raw).Int(2);
    CyclicCardRecordList::Decode(raw);
}

}  // namespace VYTachoData
