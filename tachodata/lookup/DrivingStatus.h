#pragma once
// Single or crew driving (one bit of an activity change). In a card's
// recording with no card inserted the bit says instead whether the following
// activity is known, that is entered manually.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class DrivingStatus : public lookup::BitValue {
public:
    // True when the bit means "following activity known (manual entry)".
    bool FollowingActivityStatus() const { return followingActivity_; }
    void setFollowingActivityStatus(bool following) { followingActivity_ = following; }
    std::string ToString(std::string_view language) const;

private:
    bool followingActivity_ = false;
};

}  // namespace VYTachoData
