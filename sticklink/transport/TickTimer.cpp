#include "transport/TickTimer.h"

namespace sticklink {
namespace {

std::uint32_t tick(corvane::platform::Clock& clock) { return static_cast<std::uint32_t>(clock.TickCount()); }

}  // namespace

void TickTimer::Start(corvane::platform::Clock& clock, std::uint32_t milliseconds) {
    start = tick(clock);
    duration = milliseconds;
    active = true;
}

int TickTimer::Expired(corvane::platform::Clock& clock) {
    if (!active) return -1;
    const std::uint32_t now = tick(clock);
    if (now < start) {
        start = now;
        return 0;
    }
    // Elapsed time rather than start + duration, which overflows near the
    // end of the tick range and would end a wait at once.
    return now - start >= duration ? 1 : 0;
}

}  // namespace sticklink
