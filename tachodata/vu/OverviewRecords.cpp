// Fixed-length records of the overview (TREP 01).
#include "values/CheckWidth.h"
#include "values/ByteCursor.h"
#include "vu/VuCompanyLocksRecord.h"
#include "vu/VuControlActivityRecord.h"
#include "vu/VuDownloadActivityData.h"
#include "vu/VuDownloadablePeriod.h"

namespace VYTachoData {

// min_ comes before max_; the layout is 4 + 4 = 8 bytes.
void VuDownloadablePeriod::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*min_, 4);
    c.ScalarInto(*max_, 4);
}

// A time, an 18-byte card and a 36-byte name make 4 + 18 + 36 = 58 bytes.
void VuDownloadActivityData::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*time_, 4);
    c.Into(*card_, 18);
    c.Into(*name_, 36);
}

// The layout is 4 + 4 + 36 + 36 + 18 = 98 bytes, the per-lock step GetTrepLength uses for TREP 01.
void VuCompanyLocksRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*lockIn_, 4);
    c.ScalarInto(*lockOut_, 4);
    c.Into(*name_, 36);
    c.Into(*address_, 36);
    c.Into(*card_, 18);
}

// The layout is 1 + 4 + 18 + 4 + 4 = 31 bytes, the per-control step GetTrepLength uses after the
// lock records.
void VuControlActivityRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*type_, 1);
    c.ScalarInto(*time_, 4);
    c.Into(*card_, 18);
    c.ScalarInto(*begin_, 4);
    c.ScalarInto(*end_, 4);
}

}  // namespace VYTachoData
