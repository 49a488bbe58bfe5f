#include "vu/ActivityChangeInfo.h"

#include "values/CheckWidth.h"
#include "values/Make.h"

namespace VYTachoData {
namespace {

template <class T>
std::shared_ptr<T> Bits(std::int32_t word, int shift, std::int32_t mask) {
    auto field = Make<T>();
    field->setValue((word >> shift) & mask);
    return field;
}

}  // namespace

void ActivityChangeInfo::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    setValue(modConvert::StringToLong(raw));
}

std::shared_ptr<SlotNumber> ActivityChangeInfo::SlotNumber() const { return Bits<VYTachoData::SlotNumber>(Value(), 15, 1); }
std::shared_ptr<DrivingStatus> ActivityChangeInfo::DrivingStatus() const {
    return Bits<VYTachoData::DrivingStatus>(Value(), 14, 1);
}
std::shared_ptr<CardStatus> ActivityChangeInfo::CardStatus() const { return Bits<VYTachoData::CardStatus>(Value(), 13, 1); }
std::shared_ptr<CurrentActivity> ActivityChangeInfo::CurrentActivity() const {
    return Bits<VYTachoData::CurrentActivity>(Value(), 11, 3);
}
std::shared_ptr<TimeOfChange> ActivityChangeInfo::TimeOfChange() const {
    return Bits<VYTachoData::TimeOfChange>(Value(), 0, 0x7FF);
}

}  // namespace VYTachoData
