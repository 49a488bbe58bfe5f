#pragma once
// One monotonic millisecond clock behind an interface, so that waits of
// seconds cost nothing in tests.
#include <atomic>
#include <cstdint>
#include <functional>

namespace corvane::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never going back.
    virtual std::uint64_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;

    // Waits up to `milliseconds` of this clock for something outside it (a
    // byte on a line): `ready` blocks at most the real milliseconds it is
    // given (a poll() time-out, 0 only looks) and says whether the thing came.
    // Each clock maps its time onto real time; this default looks, then
    // sleeps one millisecond.
    using ReadyWait = std::function<bool(int realMilliseconds)>;
    virtual bool WaitFor(std::uint32_t milliseconds, const ReadyWait& ready);
};

// The machine's steady clock.
class SystemClock final : public Clock {
public:
    std::uint64_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) override;
};

// Time moves only when Sleep or Advance is called. Safe to share between a
// worker that sleeps and a test thread that advances or reads it.
class VirtualClock final : public Clock {
public:
    std::uint64_t TickCount() override { return now_.load(); }
    void Sleep(std::uint32_t milliseconds) override { now_.fetch_add(milliseconds); }
    void Advance(std::uint64_t milliseconds) { now_.fetch_add(milliseconds); }
    // Looks once; when nothing is there, the whole wait passes at once.
    bool WaitFor(std::uint32_t milliseconds, const ReadyWait& ready) override;

private:
    std::atomic<std::uint64_t> now_{0};
};

}  // namespace corvane::platform
