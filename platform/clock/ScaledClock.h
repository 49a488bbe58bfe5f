#pragma once
// A clock that runs `factor` times faster than the steady clock: waits of
// seconds take milliseconds while bytes on a real line still arrive within
// the shortened idle time-outs. For tests and demonstrations.
#include <chrono>
#include <memory>

#include "Clock.h"

namespace corvane::platform {

class ScaledClock final : public Clock {
public:
    explicit ScaledClock(unsigned factor);
    std::uint64_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) override;

private:
    unsigned factor_;
    std::chrono::steady_clock::time_point start_;
};

// The clock of a program run: the steady clock, or a ScaledClock when
// $CORVANE_CLOCK_SPEEDUP holds a factor above 1.
std::unique_ptr<Clock> ClockFromEnvironment();

}  // namespace corvane::platform
