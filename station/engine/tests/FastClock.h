#pragma once
// A clock that runs `factor` times faster than the steady clock: waits of
// seconds take milliseconds, while bytes on a real line still have time to
// arrive within the (shortened) idle time-outs.
#include <chrono>
#include <thread>

#include "platform/clock/Clock.h"

namespace corvane::engine::testing {

class FastClock final : public platform::Clock {
public:
    explicit FastClock(unsigned factor) : factor_(factor), start_(std::chrono::steady_clock::now()) {}

    std::uint64_t TickCount() override {
        auto real = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
        return static_cast<std::uint64_t>(real.count()) * factor_ / 1000;
    }
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t{milliseconds} * 1000 / factor_));
    }

private:
    unsigned factor_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace corvane::engine::testing
