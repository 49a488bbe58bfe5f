#include "ScaledClock.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace corvane::platform {

ScaledClock::ScaledClock(unsigned factor) : factor_(factor ? factor : 1), start_(std::chrono::steady_clock::now()) {}

std::uint64_t ScaledClock::TickCount() {
    const auto real =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    return static_cast<std::uint64_t>(real) * factor_ / 1000;
}

void ScaledClock::Sleep(std::uint32_t milliseconds) {
    // At least a real millisecond: loops of short sleeps would otherwise
    // spin and starve the peer on the other end of the line. TickCount
    // follows the steady clock, so time-outs stay right.
    const auto real = std::chrono::microseconds(std::uint64_t{milliseconds} * 1000 / factor_);
    std::this_thread::sleep_for(std::max(real, std::chrono::microseconds(milliseconds ? 1000 : 0)));
}

bool ScaledClock::WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) {
    // Rounded up: a wait that would round to nothing must still block.
    return ready(static_cast<int>((std::uint64_t{milliseconds} + factor_ - 1) / factor_));
}

std::unique_ptr<Clock> ClockFromEnvironment() {
    if (const char* text = std::getenv("CORVANE_CLOCK_SPEEDUP")) {
        char* end = nullptr;
        const unsigned long factor = std::strtoul(text, &end, 10);
        if (end != text && *end == '\0' && factor > 1 && factor <= 10000)
            return std::make_unique<ScaledClock>(static_cast<unsigned>(factor));
    }
    return std::make_unique<SystemClock>();
}

}  // namespace corvane::platform
