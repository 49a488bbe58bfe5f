#pragma once
// Kind of a place record: begin or end of a daily work period and how it was entered.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class EntryTypeDailyWorkPeriod : public lookup::RangedValue<0, 5> {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
