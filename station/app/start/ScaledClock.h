#pragma once
// A clock that runs `factor` times faster than the steady clock, so that a
// test or demo run waits milliseconds where the protocol waits seconds.
// The program takes the factor from $CORVANE_CLOCK_SPEEDUP.
#include <chrono>
#include <memory>

#include "platform/clock/Clock.h"

namespace corvane::app {

class ScaledClock final : public platform::Clock {
public:
    explicit ScaledClock(unsigned factor);
    std::uint64_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;

private:
    unsigned factor_;
    std::chrono::steady_clock::time_point start_;
};

// SystemClock, or a ScaledClock when $CORVANE_CLOCK_SPEEDUP holds a factor
// from 2 to 1000.
std::unique_ptr<platform::Clock> ClockFromEnvironment();

}  // namespace corvane::app
