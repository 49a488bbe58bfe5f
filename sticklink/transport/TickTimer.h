#pragma once
#include <cstdint>

#include "platform/clock/Clock.h"

namespace sticklink {

// A time-out on the 32-bit millisecond tick count, which wraps.
struct TickTimer {
    std::uint32_t start = 0;
    std::uint32_t duration = 0;
    bool active = false;

    void Start(corvane::platform::Clock& clock, std::uint32_t milliseconds);
    // 1 expired, 0 running, -1 never started. A tick count below start (it
    // wrapped) restarts the timer from now.
    int Expired(corvane::platform::Clock& clock);
};

}  // namespace sticklink
