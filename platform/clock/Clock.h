#pragma once
// One monotonic millisecond clock behind an interface, so that waits of
// seconds cost nothing in tests.
#include <atomic>
#include <cstdint>

namespace corvane::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never going back.
    virtual std::uint64_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// The machine's steady clock.
class SystemClock final : public Clock {
public:
    std::uint64_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
};

// Time moves only when Sleep or Advance is called. Safe to share between a
// worker that sleeps and a test thread that advances or reads it.
class VirtualClock final : public Clock {
public:
    std::uint64_t TickCount() override { return now_.load(); }
    void Sleep(std::uint32_t milliseconds) override { now_.fetch_add(milliseconds); }
    void Advance(std::uint64_t milliseconds) { now_.fetch_add(milliseconds); }

private:
    std::atomic<std::uint64_t> now_{0};
};

}  // namespace corvane::platform
