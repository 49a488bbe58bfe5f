#pragma once
// One activity change: slot (bit 15), driving status (bit 14), card status
// (bit 13), activity (bits 12-11) and minutes after midnight (bits 10-0).
#include <cstdint>
#include <memory>

#include "lookup/CardStatus.h"
#include "lookup/CurrentActivity.h"
#include "lookup/DrivingStatus.h"
#include "lookup/SlotNumber.h"
#include "values/Bytes.h"
#include "values/ScalarValue.h"
#include "values/TimeOfChange.h"

namespace VYTachoData {

class ActivityChangeInfo : public WordScalar {
public:
    static constexpr std::size_t kWidth = 2;
    using WordScalar::setValue;
    // The 2-byte word; 380 for any other length.
    void setValue(ByteView raw);

    // Each read makes a new object from the word. TimeOfChange raises 380
    // for minutes beyond 1439.
    std::shared_ptr<VYTachoData::SlotNumber> SlotNumber() const;
    // In a card's recording without a card inserted the bit tells whether
    // the following activity is known (DrivingStatus::FollowingActivityStatus).
    std::shared_ptr<VYTachoData::DrivingStatus> DrivingStatus() const;
    std::shared_ptr<VYTachoData::CardStatus> CardStatus() const;
    std::shared_ptr<VYTachoData::CurrentActivity> CurrentActivity() const;
    std::shared_ptr<VYTachoData::TimeOfChange> TimeOfChange() const;

    // True for changes recorded on a card (rather than in a VU's memory).
    bool CardRecording() const { return cardRecording_; }
    void setCardRecording(bool card) { cardRecording_ = card; }

private:
    bool cardRecording_ = false;
};

}  // namespace VYTachoData
