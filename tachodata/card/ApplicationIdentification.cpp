/*
 * Reads each card type's Application_Identification fields in order through one ByteCursor, after
 * checking the EF width: every type starts with the shared head.
 */
#include "ApplicationIdentification.h"

#include "values/CheckWidth.h"

namespace VYTachoData {

void CardApplicationIdent::DecodeHead(ByteCursor& c) {
    c.ScalarInto(*type_, 1);
    c.ScalarInto(*version_, 2);
}

void DriverCardApplicationIdent::DecodeDriverFields(ByteCursor& c) {
    DecodeHead(c);
    c.ScalarInto(*events_, 1);
    c.ScalarInto(*faults_, 1);
    c.ScalarInto(*activityLength_, 2);
    c.ScalarInto(*vehicles_, 2);
    c.ScalarInto(*places_, 1);
}

void DriverCardApplicationIdent::Decode(ByteView raw) {
    // 10 bytes: the 1+2 head, then 1+1+2+2+1 for the driver fields.
    CheckWidth(raw, 10);
    ByteCursor c(raw);
    DecodeDriverFields(c);
}

void WorkshopCardApplicationIdent::Decode(ByteView raw) {
    // The driver's 10 bytes plus one calibration-count byte.
    CheckWidth(raw, 11);
    ByteCursor c(raw);
    DecodeDriverFields(c);
    c.ScalarInto(*calibrations_, 1);
}

void ControlCardApplicationIdent::Decode(ByteView raw) {
    // The 3-byte head plus a 2-byte record count.
    CheckWidth(raw, 5);
    ByteCursor c(raw);
    DecodeHead(c);
    c.ScalarInto(*records_, 2);
}

void CompanyCardApplicationIdent::Decode(ByteView raw) {
    CheckWidth(raw, 5);
    ByteCursor c(raw);
    DecodeHead(c);
    c.ScalarInto(*records_, 2);
}

}  // namespace VYTachoData
