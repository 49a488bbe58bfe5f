// Waits and time-outs that take minutes on a real line, on fast clocks.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/clock/ScaledClock.h"
#include "PtyLine.h"
#include "SimulatedVu.h"
#include "TestVuData.h"

namespace corvane::engine::testing {
namespace {

// Ticks between the first line containing first and the next line, from that one on, containing
// second. If either is missing the failure is reported and 0 returned; both texts on one line also
// give 0.
std::uint64_t Between(const EngineHarness& h, const std::string& first, const std::string& second) {
    const int a = h.Find(first);
    const int b = h.Find(second, a < 0 ? 0 : static_cast<std::size_t>(a));
    EXPECT_GE(a, 0) << first;
    EXPECT_GE(b, 0) << second;
    return a < 0 || b < 0 ? 0 : h.ticks[static_cast<std::size_t>(b)] - h.ticks[static_cast<std::size_t>(a)];
}

TEST(EngineTiming, SilentVuIsGivenUpAfterThreeStartsOfSixSecondsEach) {
    vusim::PtyLine line;  // nobody answers on it
    platform::VirtualClock clock;
    EngineHarness h(clock, line.Path());
    const std::uint64_t start = clock.TickCount();
    EXPECT_EQ(h.engine().veyraGetTrap(1, 0), -3);
    EXPECT_EQ(h.Count("keine Antwort"), 3);
    EXPECT_EQ(h.Count("InitDownload(line=455): Sleep(1000)"), 3);
    EXPECT_GE(h.Find("Keine Verbindung zur VU!"), 0);
    // Each start costs 50 + 5000 + 1000 = 6050 ticks, so three starts take 18150.
    EXPECT_EQ(clock.TickCount() - start, 3u * (50 + 5000 + 1000));
}

TEST(EngineTiming, ShortReceiveTimeoutStillWaitsFiveSeconds) {
    vusim::PtyLine line;
    platform::VirtualClock clock;
    EngineHarness h(clock, line.Path());
    const std::uint64_t start = clock.TickCount();
    EXPECT_EQ(h.engine().ChangeBaudRate(5), -1);  // sets the time-out to 1000
    // Two attempts of 50 + 5000 ticks, 10100 in all, even though the time-out was set to 1000.
    EXPECT_EQ(clock.TickCount() - start, 2u * (50 + 5000));
}

constexpr unsigned kMinutesAsSeconds = 25;  // 120000 ms take 4.8 s

TEST(EngineTiming, CardDownloadWaitsUpToTwoMinutesAfterResponsePending) {
    auto data = TestVu{}.Build();
    data.card = TestCard("MUSTERMANN", "MAX");
    vusim::Behaviour b;
    b.pendingCount = 1;
    // 90000 / 25 = 3600 real ms, which the ScaledClock turns into 90 s for the engine; the card
    // session must wait that out.
    b.pendingDelayMs = 90000 / kMinutesAsSeconds;  // 90 s on the engine's clock
    SimulatedVu vu(data, b);
    platform::ScaledClock clock(kMinutesAsSeconds);
    EngineHarness h(clock, vu.Path());
    EXPECT_EQ(h.engine().VeyraGetTrap(6, 0), 0) << h.Log();
    // The temp file is the card plus six framing bytes: 0x76 0x06 before it and 0x76 0xFF twice
    // after.
    EXPECT_EQ(EngineHarness::ReadFile(h.TempFolder() / "trep6").size(), data.card->size() + 6);
    // More than 80000 engine ms must pass between the pending notice and the reception.
    EXPECT_GT(Between(h, "vor 20Min warten", "Empfangen"), 80000u);
}

TEST(EngineTiming, OtherTrepsGiveUpFiveSecondsAfterResponsePending) {
    vusim::Behaviour b;
    b.pendingCount = 1;
    b.pendingDelayMs = 90000 / kMinutesAsSeconds;
    SimulatedVu vu(TestVu{}.Build(), b);
    platform::ScaledClock clock(kMinutesAsSeconds);
    EngineHarness h(clock, vu.Path());
    // The VU is still busy with the data, so the close fails too.
    EXPECT_EQ(h.engine().veyraGetTrap(5, 0), -2) << h.Log();
    EXPECT_GE(h.Find("Tech. Daten ->!! FEHLER !! err=-16"), 0);
    EXPECT_GE(h.Find("receive error -16"), 0);
    const auto waited = Between(h, "vor 20Min warten", "receive error -16");
    // The engine gives up between 5 s and 30 s of engine time, well before the 90 s the VU takes.
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 30000u);
}

TEST(EngineTiming, SilentCardDownloadEndsAfterTwoMinutes) {
    auto data = TestVu{}.Build();
    data.card = TestCard("MUSTERMANN", "MAX");
    vusim::Behaviour b;
    b.pendingCount = 1;
    b.pendingDelayMs = 150000 / kMinutesAsSeconds;  // longer than the engine waits
    SimulatedVu vu(data, b);
    platform::ScaledClock clock(kMinutesAsSeconds);
    EngineHarness h(clock, vu.Path());
    EXPECT_EQ(h.engine().veyraGetTrap(6, 0), -2) << h.Log();
    EXPECT_GE(h.Find("Tech. Daten ->!! FEHLER !! err=-16"), 0);
    const auto waited = Between(h, "vor 20Min warten", "receive error -16");
    // Between 120000 and 140000 engine ms: the two minutes plus some slack.
    EXPECT_GE(waited, 120000u);
    EXPECT_LT(waited, 140000u);
}

}  // namespace
}  // namespace corvane::engine::testing
