// The I/O board's output byte.
#include "StickLinkSim.h"

namespace sticklink::test {
namespace {

// Each board event is the whole output byte after one call, so a call touching bits beyond its own
// shows up in the next value. For example, ClearAllDigital takes ce to c0 and leaves the sound
// bits set.
TEST_F(StickLinkSim, BoardCallsChangeOnlyTheirBits) {
    Load();
    EXPECT_EQ(lib()->SetDigital(0, 2, 1), 0);
    EXPECT_EQ(lib()->SetBlinkDigital(0, 0, 2), 0);
    EXPECT_EQ(lib()->SetSound(0, 1), 0);
    EXPECT_EQ(lib()->ClearAllDigital(0), 0);
    EXPECT_EQ(lib()->SetSound(0, 2), 0);
    EXPECT_EQ(Events("board"), (std::vector<std::string>{"0 0c", "0 0e", "0 ce", "0 c0", "0 00"}));
}

TEST_F(StickLinkSim, MoreBoardBytes) {
    Load();
    EXPECT_EQ(lib()->SetAllDigital(0), 0);         // 3f
    EXPECT_EQ(lib()->ClearBlinkDigital(0, 4), 0);  // 0f
    EXPECT_EQ(lib()->SetDigital(0, 4, 1), 0);      // 3f
    EXPECT_EQ(lib()->SetDigital(0, 0, 256), 0);    // low byte 0: off, 3c
    EXPECT_EQ(lib()->SetBlinkDigital(0, 4, 1), 0); // 1c
    EXPECT_EQ(lib()->SetSound(0, 257), 0);         // low byte 1: on, dc
    EXPECT_EQ(Events("board"), (std::vector<std::string>{"0 3f", "0 0f", "0 3f", "0 3c", "0 1c", "0 dc"}));
}

// One refused call: the lambda calls the loaded export, and result is the code it must return.
struct BadBoardCall {
    const char* name;
    int (*call)(const testing::StickLinkApi&);
    int result;
};

class BoardArguments : public StickLinkSim, public ::testing::WithParamInterface<BadBoardCall> {};

// A refused argument returns its code before any write and without the device being touched.
TEST_P(BoardArguments, AreRefusedWithoutSending) {
    Load();
    EXPECT_EQ(GetParam().call(*lib()), GetParam().result);
    EXPECT_TRUE(Events("write").empty());
    EXPECT_FALSE(TouchedDevice());
}

// Digital channel 1, blink channel 1, blink mode 3 and clear-blink channel 6 are refused with -2
// or -3. Device 1 and index -1 name no device when only one is simulated, and give -1.
INSTANTIATE_TEST_SUITE_P(
    StickLink, BoardArguments,
    ::testing::Values(BadBoardCall{"DigitalChannel1", [](const auto& l) { return l.SetDigital(0, 1, 1); }, -2},
                      BadBoardCall{"BlinkChannel1", [](const auto& l) { return l.SetBlinkDigital(0, 1, 3); }, -3},
                      BadBoardCall{"BlinkMode3", [](const auto& l) { return l.SetBlinkDigital(0, 2, 3); }, -2},
                      BadBoardCall{"ClearBlinkChannel6", [](const auto& l) { return l.ClearBlinkDigital(0, 6); }, -3},
                      BadBoardCall{"NoSuchDevice", [](const auto& l) { return l.SetAllDigital(1); }, -1},
                      BadBoardCall{"NegativeIndex", [](const auto& l) { return l.SetSound(-1, 1); }, -1}),
    [](const auto& info) { return info.param.name; });

// Device 1 keeps its own byte, so sound on 1 turns its 3f into ff while device 0 holds 03. A board
// call also selects its device for later stick calls.
TEST_F(StickLinkSim, EachDeviceKeepsItsOwnByteAndTheSelectionStays) {
    Load({{"STICKLINK_SIM_DEVICES", "2"}});
    EXPECT_EQ(lib()->SetAllDigital(1), 0);
    EXPECT_EQ(lib()->SetDigital(0, 0, 1), 0);
    EXPECT_EQ(lib()->SetSound(1, 1), 0);
    EXPECT_EQ(Events("board"), (std::vector<std::string>{"1 3f", "0 03", "1 ff"}));
    EXPECT_EQ(lib()->setLeds(9), 0);  // the board's device is now the selected one
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"1 leds 9"}));
}

// Answer and stick events come from the simulated stick and are filtered out. The board switch
// shows as DTR low, RTS high and 300 baud, a 100 ms settle, the byte and 300 ms after it. The next
// stick call sets RTS low and 230400 baud again.
TEST_F(StickLinkSim, BoardWriteSwitchesTheLineAndWaits) {
    Load();
    EXPECT_EQ(lib()->SetAllDigital(0), 0);
    EXPECT_EQ(lib()->setLeds(1), 0);
    std::vector<std::string> events;
    for (const auto& t : Trace())
        if (t.event != "answer" && t.event != "stick") events.push_back(t.event + " " + t.args);
    const std::vector<std::string> expected = {
        "open 0",    "reset 0",   "usb 0 32768 32768", "baud 0 230400", "chars 0 8 0 0", "flow 0 0 0 0",
        "timeouts 0 1 0", "purge 0 3", "info 0",        "dtr 0 0",       "rts 0 1",       "baud 0 300",
        "sleep 100", "write 0 3f", "board 0 3f",        "sleep 300",     "close 0",
        // The stick call that follows switches back.
        "open 0",    "reset 0",   "usb 0 32768 32768", "baud 0 230400", "chars 0 8 0 0", "flow 0 0 0 0",
        "timeouts 0 1 0", "purge 0 3", "info 0",        "rts 0 0",       "baud 0 230400", "sleep 100"};
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

// A board that takes no byte is written ten times, and eleven sleeps are expected with them. The
// call still returns 0 and no board event appears.
TEST_F(StickLinkSim, BoardTakingNoByteIsTriedTenTimesAndNotReported) {
    Load({{"STICKLINK_SIM_FAULTS", "board:deaf"}});
    EXPECT_EQ(lib()->SetDigital(0, 0, 1), 0);
    EXPECT_EQ(Events("write").size(), 10u);
    EXPECT_EQ(Events("sleep").size(), 1u + 10u);
    EXPECT_TRUE(Events("board").empty());
}

// A failing write ends the call after one try with -1, and closing the device is the last event.
TEST_F(StickLinkSim, FailingBoardWriteReturnsMinusOne) {
    Load({{"STICKLINK_SIM_FAULTS", "board:fail"}});
    EXPECT_EQ(lib()->SetDigital(0, 0, 1), -1);
    EXPECT_EQ(Events("write"), (std::vector<std::string>{"0 fail"}));
    EXPECT_EQ(Trace().back().event, "close");
}

// The device must open before any board write, so a failing purge means no write at all.
TEST_F(StickLinkSim, BoardOnADeviceThatWillNotOpen) {
    Load({{"STICKLINK_SIM_FAULTS", "purge:fail"}});
    EXPECT_EQ(lib()->SetAllDigital(0), -1);
    EXPECT_TRUE(Events("write").empty());
}

}  // namespace
}  // namespace sticklink::test
