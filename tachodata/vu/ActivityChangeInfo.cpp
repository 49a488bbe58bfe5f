/*
 * Unpacks a 2-byte activity-change word into its bit fields; each getter builds a fresh lookup
 * object from the stored word through FieldOf with a shift and a mask.
 */
#include "vu/ActivityChangeInfo.h"

#include "lookup/BitField.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

using lookup::FieldOf;

void ActivityChangeInfo::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    setValue(modConvert::StringToLong(raw));
}

std::shared_ptr<SlotNumber> ActivityChangeInfo::SlotNumber() const { return FieldOf<VYTachoData::SlotNumber>(Value(), 15, 1); }
std::shared_ptr<DrivingStatus> ActivityChangeInfo::DrivingStatus() const {
    auto status = FieldOf<VYTachoData::DrivingStatus>(Value(), 14, 1);
    constexpr std::int32_t kNotInserted = 1 << 13;
    // Bit 13 is read as the following-activity flag only in card recordings; a VU recording gets
    // false.
    status->setFollowingActivityStatus(cardRecording_ && (Value() & kNotInserted) != 0);
    return status;
}
std::shared_ptr<CardStatus> ActivityChangeInfo::CardStatus() const { return FieldOf<VYTachoData::CardStatus>(Value(), 13, 1); }
std::shared_ptr<CurrentActivity> ActivityChangeInfo::CurrentActivity() const {
    return FieldOf<VYTachoData::CurrentActivity>(Value(), 11, 3);
}
std::shared_ptr<TimeOfChange> ActivityChangeInfo::TimeOfChange() const {
    // Mask 7FFh keeps the minutes: word 0A05h gives 517, with activity bits 12-11 reading 1.
    return FieldOf<VYTachoData::TimeOfChange>(Value(), 0, 0x7FF);
}

}  // namespace VYTachoData
