#include "TimeOfChange.h"

#include <chrono>

#include "DateFormat.h"

namespace VYTachoData {

std::string TimeOfChange::ToString(std::string_view timeFormat) const {
    // A time of day alone sits on day zero of automation dates, 1899-12-30,
    // which is what date letters in the pattern show.
    using namespace std::chrono;
    constexpr sys_days kDayZero{year{1899} / December / 30};
    return FormatDateTime(kDayZero + minutes{Value()}, timeFormat);
}

}  // namespace VYTachoData
