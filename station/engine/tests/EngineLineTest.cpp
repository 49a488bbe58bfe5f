// The engine against the VU simulator on a real pseudo-terminal.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/clock/ScaledClock.h"
#include "SimulatedVu.h"
#include "TestVuData.h"

namespace corvane::engine::testing {
namespace {

constexpr unsigned kSpeedUp = 10;  // leaves the simulator 100 ms to read a frame before a rate change

TEST(EngineLine, StartAnswerWithEitherKeyByteOrderIsAccepted) {
    // Each pass builds a fresh simulator, clock and harness, so the two key byte orders never
    // share a line.
    for (bool swapped : {false, true}) {
        vusim::Behaviour b;
        b.swappedKeyBytes = swapped;
        SimulatedVu vu(TestVu{}.Build(), b);
        platform::ScaledClock clock(kSpeedUp);
        EngineHarness h(clock, vu.Path());
        h.engine().SetDownloadBaud(9600);
        EXPECT_EQ(h.engine().VeyraGetTrap(1, 0), 0) << "swapped=" << swapped;
    }
}

TEST(EngineLine, LongResponseArrivesAsAcknowledgedSubMessages) {
    TestVu spec;
    // 1000 bytes of detailed speed make TREP 4 long enough that the VU sends it in sub-messages,
    // each of which the engine acknowledges.
    spec.detailedSpeedBytes = 1000;
    const auto data = spec.Build();
    SimulatedVu vu(data);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path());
    ASSERT_EQ(h.engine().VeyraGetTrap(4, 0), 0);

    // The temp file frames the data as a raw download does: 0x76 0x04, then the bytes, then 0x76
    // 0xFF twice.
    auto file = EngineHarness::ReadFile(h.TempFolder() / "trep4");
    std::vector<std::uint8_t> expected = {0x76, 0x04};
    expected.insert(expected.end(), data.treps.at(4).begin(), data.treps.at(4).end());
    expected.insert(expected.end(), {0x76, 0xFF, 0x76, 0xFF});
    EXPECT_EQ(file, expected);
    const std::string t = vu.Transcript();
    // Acknowledgements ending in 02, 03 and 04 must appear in the transcript and one ending in 05
    // must not, which fixes how many sub-messages the 1000 bytes take.
    for (const char* ack : {"> 80 EE F0 04 83 76 00 02", "> 80 EE F0 04 83 76 00 03", "> 80 EE F0 04 83 76 00 04"})
        EXPECT_NE(t.find(ack), std::string::npos) << ack;
    EXPECT_EQ(t.find("> 80 EE F0 04 83 76 00 05"), std::string::npos);
}

TEST(EngineLine, WrongChecksumEndsTheTrepWithComputedValueFirst) {
    vusim::Behaviour b;
    b.wrongChecksumTreps = {1};
    SimulatedVu vu(TestVu{}.Build(), b);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path());
    EXPECT_NE(h.engine().VeyraGetTrap(1, 0), 0);
    EXPECT_EQ(h.Count("CS error: "), 3);  // three sessions, each ends with -2
    EXPECT_EQ(h.Count("Tech. Daten ->!! FEHLER !! err=-2"), 3);
    // A failed checksum leaves no trep1 in the temp folder.
    EXPECT_FALSE(fs::exists(h.TempFolder() / "trep1"));
}

// One case each: the TREP refused, the code the VU answers with, the session result expected, and
// a log text that must appear.
struct NegativeCase {
    int trep;
    std::uint8_t code;
    int result;
    const char* line;
};

class EngineNegative : public ::testing::TestWithParam<NegativeCase> {};

TEST_P(EngineNegative, AnswerDecidesTheSessionResult) {
    const auto& c = GetParam();
    vusim::Behaviour b;
    b.negative[c.trep] = c.code;
    SimulatedVu vu(TestVu{}.Build(), b);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path());
    EXPECT_EQ(h.engine().VeyraGetTrap(c.trep, 0), c.result);
    EXPECT_GE(h.Find(c.line), 0) << h.Log();
}

// The same code 0x31 ends a TREP 11 session with 0 but the card TREP 6 with -1. 0xFA on TREP 11 is
// logged as a check error yet still gives 0, and 0x22 on TREP 5 gives -4.
INSTANTIATE_TEST_SUITE_P(Codes, EngineNegative,
                         ::testing::Values(NegativeCase{11, 0x31, 0, "Tech. Daten vollstaendig"},
                                           NegativeCase{11, 0xFA, 0, "buf[6] chk error: -3"},
                                           NegativeCase{6, 0x31, -1, "Tech. Daten vollstaendig"},
                                           NegativeCase{5, 0x22, -4, "TREP5 refused with 22"}));

TEST(EngineLine, SessionAtHigherRateVerifiesAndSwitches) {
    SimulatedVu vu(TestVu{}.Build());
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path());
    h.engine().SetDownloadBaud(115200);
    ASSERT_EQ(h.engine().VeyraGetTrap(5, 0), 0) << h.Log();
    const std::string t = vu.Transcript();
    // Each find gives the position of a frame in the transcript. A missing frame yields npos,
    // which is larger than any position, so EXPECT_LT fails on it.
    const auto verify = t.find("> 80 EE F0 04 87 01 01 05 F0");
    const auto transition = t.find("> 80 EE F0 03 87 02 03 ED");
    const auto request = t.find("> 80 EE F0 02 36 05 9B");
    ASSERT_NE(verify, std::string::npos) << t;
    EXPECT_LT(verify, transition);
    EXPECT_LT(transition, request);  // the request was understood at 115200
}

TEST(EngineLine, PartialAnswerIsDrainedThenTheFrameIsSentAgain) {
    vusim::Behaviour b;
    b.partialAnswers = 1;  // the answer to start communication stops half-way
    SimulatedVu vu(TestVu{}.Build(), b);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path());
    EXPECT_EQ(h.engine().VeyraGetTrap(1, 0), 0) << h.Log();
    EXPECT_EQ(h.Count("SendAndReceiveStart(line="), 6);  // start twice, then diagnostic, upload, exit, stop
}

// Noise before an answer is passed over up to the answer's start: the
// session goes on as if the line had been clean.
TEST(EngineLine, NoiseBeforeAnAnswerIsPassedOver) {
    // The number of discard lines must equal noisy, so each noisy answer is logged exactly once.
    for (int noisy : {1, 3}) {
        vusim::Behaviour b;
        b.noisyAnswers = noisy;
        SimulatedVu vu(TestVu{}.Build(), b);
        platform::ScaledClock clock(kSpeedUp);
        EngineHarness h(clock, vu.Path());
        EXPECT_EQ(h.engine().VeyraGetTrap(1, 0), 0) << h.Log();
        EXPECT_EQ(h.Count("VeyraGetTrap(): error="), 0) << h.Log();
        EXPECT_EQ(h.Count("3 Byte(s) vor der Antwort verworfen"), noisy);
    }
}

}  // namespace
}  // namespace corvane::engine::testing
