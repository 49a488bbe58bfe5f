#pragma once
// Simulated time: it moves when the library sleeps or waits for a byte, so
// time-outs of seconds pass at once and every run is repeatable.
#include "platform/clock/Clock.h"
#include "sim/SimTrace.h"

namespace sticklink::sim {

class SimClock final : public corvane::platform::Clock {
public:
    explicit SimClock(SimTrace& trace) : trace_(trace) {}
    std::uint64_t TickCount() override { return now_; }
    void Sleep(std::uint32_t milliseconds) override {
        trace_.Event(now_, "sleep %u", milliseconds);
        now_ += milliseconds;
    }
    void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }

private:
    SimTrace& trace_;
    std::uint64_t now_ = 0;
};

}  // namespace sticklink::sim
