#include "platform/clock/Clock.h"
#include "platform/clock/ScaledClock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace corvane::platform {
namespace {

TEST(Clock, VirtualClockMovesOnlyWhenTold) {
    VirtualClock clock;
    EXPECT_EQ(clock.TickCount(), 0u);
    clock.Sleep(30'000);  // costs nothing
    clock.Advance(5);
    EXPECT_EQ(clock.TickCount(), 30'005u);
}

TEST(Clock, VirtualClockCountsEveryStepAcrossThreads) {
    VirtualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10'000; ++i) (i % 2 ? clock.Sleep(1) : clock.Advance(1));
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(clock.TickCount(), 40'000u);
}

// A wait for something outside the clock (a byte on a line) blocks for the
// real time that the clock's time stands for; a virtual clock looks once and
// lets the whole wait pass.
TEST(Clock, WaitsForOutsideThingsInTheClocksTime) {
    VirtualClock virtualClock;
    ScaledClock scaled(10);
    SystemClock system;
    const struct {
        Clock& clock;
        bool ready;
        int realMilliseconds;  // what the wait may block
        std::uint64_t advanced;  // virtual time only
    } cases[] = {
        {virtualClock, false, 0, 200},
        {virtualClock, true, 0, 0},
        {scaled, false, 20, 0},
        {system, false, 200, 0},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = virtualClock.TickCount();
        int given = -1;
        EXPECT_EQ(c.clock.WaitFor(200, [&](int real) { return given = real, c.ready; }), c.ready);
        EXPECT_EQ(given, c.realMilliseconds);
        EXPECT_EQ(virtualClock.TickCount() - before, c.advanced);
    }
}

TEST(Clock, SystemClockNeverGoesBack) {
    SystemClock clock;
    std::uint64_t before = clock.TickCount();
    clock.Sleep(2);
    EXPECT_GE(clock.TickCount(), before + 2);
}

}  // namespace
}  // namespace corvane::platform
