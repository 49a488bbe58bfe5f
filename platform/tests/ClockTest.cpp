#include "platform/clock/Clock.h"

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

TEST(Clock, SystemClockNeverGoesBack) {
    SystemClock clock;
    std::uint64_t before = clock.TickCount();
    clock.Sleep(2);
    EXPECT_GE(clock.TickCount(), before + 2);
}

}  // namespace
}  // namespace corvane::platform
