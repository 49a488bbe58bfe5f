/*
 * Decodes one downloaded day in order: the time, the midnight odometer, four counted record lists
 * and a 128-byte signature, then validates that signature over every byte read before it.
 */
#include "vu/Activity.h"

#include "values/ByteCursor.h"

namespace VYTachoData {
namespace {

template <class List>
void ReadList(ByteCursor& c, std::size_t countWidth, List& list, std::size_t width) {
    ReadRecords(c, c.Int(countWidth), width, PassErrors{}, [&list](ByteView record) { list.Add(record); });
}

}  // namespace

void Activity::setValue(ByteView data) {
    constexpr std::uint32_t kDay = 86400;
    ByteCursor c(data);
    // The division is unsigned and truncates to midnight, so 90000 becomes 86400.
    day_->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(c.Int(4)) / kDay * kDay));
    odometer_ = c.Int(3);
    ReadList(c, 2, *cardIW_, VuCardIWRecord::kWidth);
    ReadList(c, 2, *changes_, ActivityChangeInfo::kWidth);
    ReadList(c, 1, *places_, VuPlaceDailyWorkPeriodRecord::kWidth);
    ReadList(c, 2, *conditions_, SpecificConditionRecord::kWidth);
    const std::size_t signatureAt = c.Offset();
    signature_->setValue(c.Take(128));
    Validate(Mid(data, 0, signatureAt));
}

}  // namespace VYTachoData
