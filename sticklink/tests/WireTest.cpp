// What the library puts on the wire, seen by the simulated stick.
#include "StickLinkSim.h"

namespace sticklink::test {
namespace {

// Expected wire bytes for the library's NACK, its ACK and its directory request for index 0, in
// the hex text form Writes() reports. They are compared as whole strings, so any change in framing
// breaks them.
const std::string kNackWire = "00 07 02 03 02 03 05 4f 16 85 01";
const std::string kAckWire = "00 06 02 03 02 03 04 8d 7c b2 01";
const std::string kDirIndex0Wire = "00 11 02 03 02 04 02 03 f1 be 02 04 bb 01";

// The first frame after Load is preceded by the wake byte, shown as "ff " in front. The directory
// request here is the only write.
TEST_F(StickLinkSim, FirstFrameAfterLoadCarriesTheWakeByte) {
    Load();
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], "ff " + kDirIndex0Wire);
}

// A CRC fault hits the answer to frame 1. The library's second write is a NACK, the log shows the
// CRC error and then eError, and the directory still lists "A" afterwards.
TEST_F(StickLinkSim, BadFrameFromTheStickIsAnsweredByNackAfterRecovering) {
    PutFlashFile("A", "x");
    LoadWithFaults("1:crc");
    StartLog();
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_EQ(dir.NonEmpty(), (std::vector<std::string>{"       1 \"A\""}));
    const auto writes = Writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[1], kNackWire);
    EXPECT_NE(DebugLog().find("CRC error in frame from Stick\neError received\n"), std::string::npos);
    // Recover: the device is closed, 100 ms pass, it is opened again.
    std::string sequence;
    // Event names are joined with commas, so the find below checks that the recovery steps occur
    // in that order with nothing between them.
    for (const auto& t : Trace()) sequence += t.event + ",";
    EXPECT_NE(sequence.find("answer,close,sleep,open,reset"), std::string::npos) << sequence;
}

// A 1500-byte read is answered in two blocks. Each block and the end get the same ACK bytes, four
// writes in all, the first being the start request.
TEST_F(StickLinkSim, ReadAcknowledgesEveryBlockAndTheEnd) {
    PutFlashFile("DATA", Repeat('d', 1500));
    Load();
    EXPECT_EQ(lib()->readFileOnFlashFast("DATA", Path("out").c_str()), 0);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 4u);  // start, two blocks and the end acknowledged
    EXPECT_EQ(writes[1], kAckWire);
    EXPECT_EQ(writes[2], kAckWire);
    EXPECT_EQ(writes[3], kAckWire);
    EXPECT_EQ(ReadLocal("out"), Repeat('d', 1500));
}

struct WakeCase {
    std::uint32_t gapMs;
    bool wake;
};

class WakeByte : public StickLinkSim, public ::testing::WithParamInterface<WakeCase> {};

// The three writes are setLeds, formatFfs and setLeds. The first carries the wake byte as the
// first frame and the second follows at once without one. The third gets one only when the delay
// reaches kWakeIntervalMs: 2000 ms does not, 12000 ms does.
TEST_P(WakeByte, PrecedesAFrameOnlyAfterTenSecondsOfQuiet) {
    // The format's answer comes after the gap, so the next frame follows it by that much.
    LoadWithFaults("2:delay=" + std::to_string(GetParam().gapMs));
    EXPECT_EQ(lib()->setLeds(1), 0);
    EXPECT_EQ(lib()->formatFfs(), 0);
    EXPECT_EQ(lib()->setLeds(2), 0);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[0].starts_with("ff 00"));
    EXPECT_TRUE(writes[1].starts_with("00"));
    EXPECT_EQ(writes[2].starts_with("ff 00"), GetParam().wake);
}

INSTANTIATE_TEST_SUITE_P(StickLink, WakeByte, ::testing::Values(WakeCase{2000, false}, WakeCase{12000, true}));

// Each task opens and closes the device once, two of each here. The first twelve device calls must
// match the opening sequence exactly: open and configure at 230400 baud, then clear RTS, set the
// baud again and wait 100 ms when the stick line is selected. A single rts call across both tasks
// shows that the stick line stays marked ready after a close.
TEST_F(StickLinkSim, OpensTheDeviceWithTheStickSettingsAndSwitchesTheLineOnce) {
    Load();
    EXPECT_EQ(lib()->setLeds(1), 0);
    EXPECT_EQ(lib()->setLeds(2), 0);
    std::vector<std::string> events;
    // Drops the stick's answers and its own events, leaving only calls on the device.
    for (const auto& t : Trace())
        if (t.event != "answer" && t.event != "stick") events.push_back(t.event + " " + t.args);
    const std::vector<std::string> opening = {
        "open 0",          "reset 0",          "usb 0 32768 32768", "baud 0 230400", "chars 0 8 0 0",
        "flow 0 0 0 0",    "timeouts 0 1 0",   "purge 0 3",         "info 0",        "rts 0 0",
        "baud 0 230400",   "sleep 100"};
    ASSERT_GT(events.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(opening.size())),
              opening);
    EXPECT_EQ(Events("rts").size(), 1u);  // the second task finds the stick line ready
    EXPECT_EQ(Events("open").size(), 2u);
    EXPECT_EQ(Events("close").size(), 2u);
}

struct AnswerCase {
    const char* name;
    const char* fault;
    bool nackExpected;  // otherwise the request is sent again unchanged
};

class SpoiltAnswer : public StickLinkSim, public ::testing::WithParamInterface<AnswerCase> {};

// A silent answer makes the library send its request again, identical to the first write without
// the wake byte. Any other spoilt answer is met by a NACK. Either way the read then succeeds with
// the file's content.
TEST_P(SpoiltAnswer, ReadRepliesByNackOrRepeatingItsRequest) {
    PutFlashFile("F", "abc");
    LoadWithFaults(GetParam().fault);
    StartLog();
    EXPECT_EQ(lib()->readFileOnFlashFast("F", Path("out").c_str()), 0);
    EXPECT_EQ(ReadLocal("out"), "abc");
    const auto writes = Writes();
    ASSERT_GE(writes.size(), 2u);
    if (GetParam().nackExpected)
        EXPECT_EQ(writes[1], kNackWire);
    else
        EXPECT_EQ("ff " + writes[1], writes[0]);
}

INSTANTIATE_TEST_SUITE_P(StickLink, SpoiltAnswer,
                         ::testing::Values(AnswerCase{"Silence", "1:silent", false},
                                           AnswerCase{"Noise", "1:noise", true},
                                           AnswerCase{"EmptyFrame", "1:empty", true},
                                           AnswerCase{"PartialFrame", "1:partial", true},
                                           AnswerCase{"TooShort", "1:short", true},
                                           AnswerCase{"CrcError", "1:crc", true}),
                         [](const auto& info) { return info.param.name; });

// Noise on frame 1 times out before a frame has started; a partial answer on frame 2 times out
// after one has. The error count goes from 1 to 2 of at most 10, so errors add up across the
// frames of one read.
TEST_F(StickLinkSim, TimeoutsAreLoggedWithWhetherAFrameHadStarted) {
    PutFlashFile("F", "abc");
    LoadWithFaults("1:noise,2:partial");
    StartLog();
    EXPECT_EQ(lib()->readFileOnFlashFast("F", Path("out").c_str()), 0);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("Timeout in getOuterData(started=0)\nerrorCnt=1 max=10"), std::string::npos);
    EXPECT_NE(log.find("Timeout in getOuterData(started=1)\nerrorCnt=2 max=10"), std::string::npos);
}

// The short answer is rejected in extractData and answered by a NACK as the second write. The
// directory read still succeeds.
TEST_F(StickLinkSim, TooShortFrameIsRejected) {
    PutFlashFile("A", "x");
    LoadWithFaults("1:short");
    StartLog();
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_NE(DebugLog().find("too small frame received"), std::string::npos);
    EXPECT_EQ(Writes()[1], kNackWire);
}

// Five NACKs are followed by silence. Six writes go out in all, each after the first repeating it
// without the wake byte, and the delete returns -2.
TEST_F(StickLinkSim, StickThatNacksEverythingGetsTheSameFrameUntilItFallsSilent) {
    PutFlashFile("A", "x");
    LoadWithFaults("1-5:nack,6+:silent");
    EXPECT_EQ(lib()->delFileOnFlash("A"), -2);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 6u);
    for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_EQ("ff " + writes[i], writes[0]);
}

// The faulted payload ends in 00 00 00 05, which taskResultValue reads as 5 and formatFfs then
// returns as -9995. The next format, without a fault, returns 0. The directory answer's payload
// "###" has fewer than four bytes, so no result value is logged.
TEST_F(StickLinkSim, ResultValueComesFromTheLastFourPayloadBytes) {
    PutFlashFile("A", "x");
    LoadWithFaults("1:payload=010200000005");
    StartLog();
    EXPECT_EQ(lib()->formatFfs(), -9995);  // ... 00 00 00 05 gives 5
    EXPECT_EQ(lib()->formatFfs(), 0);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("retval =00000005"), std::string::npos);
    EXPECT_NE(log.find("eFormat: 5\n"), std::string::npos);
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);  // "###" is shorter than four bytes
    EXPECT_NE(DebugLog().find("eDir: kein Return-Wert\n"), std::string::npos);
}

}  // namespace
}  // namespace sticklink::test
