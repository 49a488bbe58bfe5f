#pragma once
// Time of day of an activity change: minutes after midnight, 0..1439.
#include <string>
#include <string_view>

#include "ScalarValue.h"

namespace VYTachoData {

class TimeOfChange : public ScalarValue<0, 1439> {
public:
    // 00:00 plus Value minutes, formatted with timeFormat (hh:nn gives 23:59).
    std::string ToString(std::string_view timeFormat) const;
};

}  // namespace VYTachoData
