// Delete, format, firmware preparation, serial number, frequency, LEDs,
// secure mode and remote control.
#include <filesystem>

#include "StickLinkSim.h"
#include "link/Codes.h"

namespace sticklink::test {
namespace {

struct DeleteCase {
    const char* name;
    const char* faults;
    bool fileThere;
    int result;
};

class Delete : public StickLinkSim, public ::testing::WithParamInterface<DeleteCase> {};

// A stick status s is returned as s - 10000, for example 5 gives -9995; status 0 stays 0. The
// request payload is the name with its NUL, two bytes for "F".
TEST_P(Delete, ReturnsTheStickStatusMovedBy10000) {
    if (GetParam().fileThere) PutFlashFile("F", "x");
    LoadWithFaults(GetParam().faults);
    EXPECT_EQ(lib()->delFileOnFlash("F"), GetParam().result);
    EXPECT_EQ(SentFrames().front().payload, std::string("F", 2));
}

// Silence returns -2, and a NACK makes the stick repeat so the call still succeeds. 2147483648 -
// 10000 wraps in 32 bits to 2147473648.
INSTANTIATE_TEST_SUITE_P(StickLink, Delete,
                         ::testing::Values(DeleteCase{"Deleted", "", true, 0},
                                           DeleteCase{"StatusFive", "1:status=5", true, -9995},
                                           DeleteCase{"NotFound", "", false, -9998},
                                           DeleteCase{"Silence", "1:silent", true, -2},
                                           DeleteCase{"NackThenAck", "1:nack", true, 0},
                                           DeleteCase{"HugeStatusWraps", "1:status=2147483648", true, 2147473648}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StickLinkSim, FormatEmptiesTheFlash) {
    PutFlashFile("A", "1");
    PutFlashFile("B", "2");
    Load();
    EXPECT_EQ(lib()->formatFfs(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(FlashDir()));
    EXPECT_EQ(SentFrames().front().command, eFormatFlash);
    EXPECT_TRUE(SentFrames().front().payload.empty());
}

// An answer after 29 s is still accepted. The silent second call fails only after the full 30 s,
// so the clock passes 59000 ms.
TEST_F(StickLinkSim, FormatWaitsThirtySecondsForItsAnswer) {
    LoadWithFaults("1:delay=29000,2:silent");
    EXPECT_EQ(lib()->formatFfs(), 0);
    EXPECT_EQ(lib()->formatFfs(), -1);
    EXPECT_GE(Trace().back().time, 29000u + 30000u);
}

// A NACK makes the request go out again, so two frames are sent while the stick handles the
// request once.
TEST_F(StickLinkSim, PrepareSoftwareDownloadRepeatsAfterNack) {
    LoadWithFaults("1:nack");
    StartLog();
    EXPECT_EQ(lib()->initSwDownLoad(), 0);
    EXPECT_EQ(SentFrames().size(), 2u);
    // An empty payload has no fourth-last byte to show.
    EXPECT_NE(DebugLog().find("retval =--070000\n"), std::string::npos);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 prepare"}));
}

// The request carries the device description until FixAdapter fixes a text. The simulated answer
// is the ten-character id.
TEST_F(StickLinkSim, SerialNumberCarriesTheAdapterText) {
    Load();
    char out[29] = "unchanged";
    EXPECT_EQ(lib()->getSerialNumber(out), 0);
    EXPECT_STREQ(out, "Stick-ID: 1000000001");
    EXPECT_EQ(lib()->FixAdapter("Workshop adapter"), 0);
    EXPECT_EQ(lib()->getSerialNumber(out), 0);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 adapter Simulated stick 0", "0 adapter Workshop adapter"}));
}

struct IdCase {
    const char* name;
    std::string answer;
    const char* text;
};

class StickId : public StickLinkSim, public ::testing::WithParamInterface<IdCase> {};

// Ten or eighteen characters are shown. Twelve characters, or ten bytes with a NUL at offset 5,
// give "---", and longer answers are cut at 18.
TEST_P(StickId, IsShownWhenTenOrEighteenCharactersLong) {
    LoadWithFaults("1:payload=" + Hex(GetParam().answer));
    char out[29] = {};
    EXPECT_EQ(lib()->getSerialNumber(out), 0);
    EXPECT_STREQ(out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    StickLink, StickId,
    ::testing::Values(IdCase{"TenDigits", "0123456789", "Stick-ID: 0123456789"},
                      IdCase{"Twelve", "0123456789AB", "Stick-ID: ---"},
                      IdCase{"Eighteen", "ABCDEFGHIJKLMNOPQR", "Stick-ID: ABCDEFGHIJKLMNOPQR"},
                      IdCase{"LongerIsCutAt18", "ABCDEFGHIJKLMNOPQRSTUV", "Stick-ID: ABCDEFGHIJKLMNOPQR"},
                      IdCase{"TenBytesEndingEarly", std::string("01234\0abcd", 10), "Stick-ID: ---"}),
    [](const auto& info) { return info.param.name; });

// The second answer has a bad CRC, so the call returns -1 but still writes the text kept from the
// first call.
TEST_F(StickLinkSim, SerialNumberFailureKeepsTheLastText) {
    LoadWithFaults("2:crc");
    char out[29] = {};
    EXPECT_EQ(lib()->getSerialNumber(out), 0);
    char again[29] = "x";
    EXPECT_EQ(lib()->getSerialNumber(again), -1);
    EXPECT_STREQ(again, "Stick-ID: 1000000001");
}

// When the device cannot open, out receives the empty text still held, not its old content, and
// the open error is logged.
TEST_F(StickLinkSim, SerialNumberWithoutDeviceReturnsTheEmptyText) {
    LoadWithFaults("open:fail");
    StartLog();
    char out[29] = "x";
    EXPECT_EQ(lib()->getSerialNumber(out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_NE(DebugLog().find("Fehler beim Öffnen des COM-Ports"), std::string::npos);
}

// The first answer's payload 00 01 86 A0 is 100000 and the second comes from the simulator
// setting. The third answer is silent, yet getFreq still writes the kept value.
TEST_F(StickLinkSim, FrequencyIsTheBigEndianAnswer) {
    Load({{"STICKLINK_SIM_FAULTS", "1:payload=000186a0,3:silent"}, {"STICKLINK_SIM_FREQ", "4711"}});
    unsigned frequency = 0;
    EXPECT_EQ(lib()->getFreq(&frequency), 0);
    EXPECT_EQ(frequency, 100000u);
    EXPECT_EQ(lib()->getFreq(&frequency), 0);
    EXPECT_EQ(frequency, 4711u);  // the simulator's setting
    frequency = 0;
    EXPECT_EQ(lib()->getFreq(&frequency), -1);
    EXPECT_EQ(frequency, 4711u);  // the last value, delivered also on failure
}

// 0x1A5 goes out as its low byte 0xA5, which is 165, and status 5 in the acknowledge still gives
// 0.
TEST_F(StickLinkSim, LedsSendTheLowByteAndIgnoreTheStatus) {
    LoadWithFaults("1:status=5");
    EXPECT_EQ(lib()->setLeds(0x1A5), 0);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 leds 165"}));
}

TEST_F(StickLinkSim, SecureModeSwitchesOnAndOff) {
    LoadWithFaults("3:status=3");
    EXPECT_EQ(lib()->openSecure(), 0);
    EXPECT_EQ(lib()->closeSecure(), 0);
    EXPECT_EQ(lib()->openSecure(), 0);  // its status is not reported
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 secure 1", "0 secure 0", "0 secure 1"}));
}

// A bad CRC fails the first call at once. Command 9 in the second answer is answered by a NACK, so
// three frames are sent: two requests and the NACK.
TEST_F(StickLinkSim, ReplyTasksFailOnABadAnswerOfTheirKind) {
    LoadWithFaults("1:crc,2:cmd=9");
    EXPECT_EQ(lib()->setLeds(1), -1);
    // An unexpected command is answered by NACK after recovering; the stick repeats.
    EXPECT_EQ(lib()->setLeds(2), 0);
    const auto frames = SentFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].command, eCmdNack);
}

// 0x131 goes out as its low byte '1' after 'K', and a status query sends "S". A stick status 0 on
// the first query gives 2, and the next query gives 0.
TEST_F(StickLinkSim, KeyTriggerThenStatusQueries) {
    LoadWithFaults("2:status=0");
    EXPECT_EQ(lib()->triggerKey(0x131), 0);
    EXPECT_EQ(lib()->getRemoteStatus(), 2);
    EXPECT_EQ(lib()->getRemoteStatus(), 0);
    const auto frames = SentFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].payload, "K1");
    EXPECT_EQ(frames[1].payload, "S");
}

TEST_F(StickLinkSim, StatusReportsKeysStillWaiting) {
    Load();
    EXPECT_EQ(lib()->triggerKey('7'), 0);
    EXPECT_EQ(lib()->getRemoteStatus(), 1);  // the stick still handles the key
    EXPECT_EQ(lib()->getRemoteStatus(), 2);  // done
    EXPECT_EQ(lib()->getRemoteStatus(), 0);
}

// A failed trigger is reported by the next status call as -1 without any write; only the call
// after that asks the stick again.
TEST_F(StickLinkSim, FailedKeyTriggerIsReportedOnceWithoutContact) {
    LoadWithFaults("1:silent");
    EXPECT_EQ(lib()->triggerKey(1), -1);
    const std::size_t sent = Writes().size();
    EXPECT_EQ(lib()->getRemoteStatus(), -1);
    EXPECT_EQ(Writes().size(), sent);
    EXPECT_EQ(lib()->getRemoteStatus(), 0);
    EXPECT_EQ(Writes().size(), sent + 1);
}

// Status 4 on the trigger gives -9996, and the next status call reports -1.
TEST_F(StickLinkSim, KeyTriggerWithStatusIsReportedAndThenOnceMore) {
    LoadWithFaults("1:status=4");
    EXPECT_EQ(lib()->triggerKey(1), -9996);
    EXPECT_EQ(lib()->getRemoteStatus(), -1);
}

// A silent answer to the first status query still yields 1, and the next query 2, keeping the
// sequence.
TEST_F(StickLinkSim, FailedStatusQueryKeepsTheSequence) {
    LoadWithFaults("2:silent,3:status=0");
    EXPECT_EQ(lib()->triggerKey(1), 0);
    EXPECT_EQ(lib()->getRemoteStatus(), 1);
    EXPECT_EQ(lib()->getRemoteStatus(), 2);
}

// Only the low byte of 0x105, 5, is sent as the baud-rate code.
TEST_F(StickLinkSim, ResetAndBaudRateCode) {
    Load();
    EXPECT_EQ(lib()->triggerReset(), 0);
    EXPECT_EQ(lib()->forceDlBaudrate(0x105), 0);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 reset", "0 baudcode 5"}));
}

}  // namespace
}  // namespace sticklink::test
