// Records of events and faults (TREP 03).
#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "vu/VuEventRecord.h"
#include "vu/VuFaultRecord.h"
#include "vu/VuOverSpeedingControlData.h"
#include "vu/VuOverSpeedingEventRecord.h"
#include "vu/VuTimeAdjustmentRecord.h"

namespace VYTachoData {

// This is the layout that fault and event records share: type, purpose, begin and end times, then
// one FullCardNumber for each entry of cards_, in order.
void EventFaultRecordBase::Decode(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*type_, 1);
    c.ScalarInto(*purpose_, 1);
    c.ScalarInto(*begin_, 4);
    c.ScalarInto(*end_, 4);
    for (auto& card : cards_) c.Into(*card, FullCardNumber::kWidth);
}

void VuFaultRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    Decode(raw);
}

// An event is a fault-record layout plus one byte; the first VuFaultRecord::kWidth bytes go
// through Decode, and the byte right after goes to similar_.
void VuEventRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    Decode(raw.first(VuFaultRecord::kWidth));
    similar_->setValue(raw[VuFaultRecord::kWidth]);
}

// last_ comes before first_ in the bytes; the layout is 4 + 4 + 1 = 9 bytes.
void VuOverSpeedingControlData::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*last_, 4);
    c.ScalarInto(*first_, 4);
    c.ScalarInto(*number_, 1);
}

// This is like the fault layout up to the end time, then the maximum and average speed bytes, a
// single card and similar_.
void VuOverSpeedingEventRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*type_, 1);
    c.ScalarInto(*purpose_, 1);
    c.ScalarInto(*begin_, 4);
    c.ScalarInto(*end_, 4);
    c.ScalarInto(*max_, 1);
    c.ScalarInto(*average_, 1);
    c.Into(*card_, FullCardNumber::kWidth);
    c.ScalarInto(*similar_, 1);
}

// There is no width check of its own; the two times, the 36-byte name and address and the card are
// read in order.
void VuTimeAdjustmentRecord::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*old_, 4);
    c.ScalarInto(*new_, 4);
    c.Into(*name_, 36);
    c.Into(*address_, 36);
    c.Into(*card_, FullCardNumber::kWidth);
}

}  // namespace VYTachoData
