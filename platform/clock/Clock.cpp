/*
 * Steady-clock ticks and sleep, and the WaitFor of each clock kind: `ready` looks or blocks first,
 * and the kinds differ in what they do when nothing came.
 */
#include "Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace corvane::platform {

std::uint64_t SystemClock::TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Clock::WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) {
    if (ready(0)) return true;
    // A zero wait only looks; any other sleeps one millisecond of this clock and returns, so
    // callers loop.
    Sleep(milliseconds ? 1 : 0);
    return false;
}

bool SystemClock::WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) {
    // Clamped because `ready` takes an int: a wait of 4294967295 ms is passed as 2147483647.
    return ready(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
}

bool VirtualClock::WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) {
    if (ready(0)) return true;
    Advance(milliseconds);
    return false;
}

}  // namespace corvane::platform
