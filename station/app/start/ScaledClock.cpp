/*
 * Supplies a clock whose count and sleeps run a whole factor faster than the steady clock,
 * counting from its construction, or the system clock when the environment gives no usable factor.
 */
#include "start/ScaledClock.h"

#include <cstdlib>
#include <thread>

namespace corvane::app {

ScaledClock::ScaledClock(unsigned factor) : factor_(factor), start_(std::chrono::steady_clock::now()) {}

std::uint64_t ScaledClock::TickCount() {
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
    // Elapsed microseconds times the factor, over 1000, give scaled milliseconds: 2500 µs at
    // factor 10 gives 25.
    return static_cast<std::uint64_t>(real.count()) * factor_ / 1000;
}

void ScaledClock::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t{milliseconds} * 1000 / factor_));
}

std::unique_ptr<platform::Clock> ClockFromEnvironment() {
    const char* text = std::getenv("CORVANE_CLOCK_SPEEDUP");
    const long factor = text ? std::strtol(text, nullptr, 10) : 0;
    // Unset or non-numeric text parses to 0, so it falls back to the system clock, as 1 does.
    if (factor >= 2 && factor <= 1000) return std::make_unique<ScaledClock>(static_cast<unsigned>(factor));
    return std::make_unique<platform::SystemClock>();
}

}  // namespace corvane::app
