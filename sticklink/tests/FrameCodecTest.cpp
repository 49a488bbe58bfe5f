// The frame format, CRC, receive decoder and tick timer on their own.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/FrameCodec.h"
#include "frame/StickCrc32.h"
#include "link/Codes.h"
#include "platform/clock/Clock.h"
#include "transport/TickTimer.h"

namespace sticklink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds into a buffer of kFrameBufferSize and keeps only the length that buildCommandFrame
// returns.
Bytes frameOf(std::uint8_t command, const Bytes& payload) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(buildCommandFrame(command, payload, frame)));
}

// The 2n+2 buffer allows every frame byte to become two wire bytes, plus a start byte and a stop
// byte. It is then trimmed to the length stuffFrame returns.
Bytes wireOf(const Bytes& frame) {
    Bytes wire(2 * frame.size() + 2);
    wire.resize(stuffFrame(frame, wire.data()));
    return wire;
}

// stickCrc32 must give the stick's value for the nine-character check string, and 0 for no bytes
// at all.
TEST(StickLinkCrc32, MatchesTheStickForTheCheckString) {
    const std::string text = "123456789";
    EXPECT_EQ(stickCrc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0x2DFD2D88u);
    EXPECT_EQ(stickCrc32({}), 0u);
}

// As the vectors show, a frame is a command byte, a two-byte length (high byte first), the payload
// and four CRC bytes. On the wire, 0x00 starts the frame and 0x01 ends it. Inside the frame, 0x00
// is sent as 0x02 0x03 and 0x01 as 0x02 0x04.
struct WireCase {
    std::uint8_t command;
    Bytes payload;
    Bytes frame;
    Bytes wire;
};

class StickLinkFrameWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(StickLinkFrameWire, BuildsAndStuffsFrames) {
    const WireCase& c = GetParam();
    EXPECT_EQ(frameOf(c.command, c.payload), c.frame);
    EXPECT_EQ(wireOf(c.frame), c.wire);
}

INSTANTIATE_TEST_SUITE_P(
    StickLink, StickLinkFrameWire,
    ::testing::Values(
        WireCase{eCmdNack, {}, {0x07, 0x00, 0x00, 0x05, 0x4F, 0x16, 0x85},
                 {0x00, 0x07, 0x02, 0x03, 0x02, 0x03, 0x05, 0x4F, 0x16, 0x85, 0x01}},
        WireCase{eCmdAckn, {}, {0x06, 0x00, 0x00, 0x04, 0x8D, 0x7C, 0xB2},
                 {0x00, 0x06, 0x02, 0x03, 0x02, 0x03, 0x04, 0x8D, 0x7C, 0xB2, 0x01}},
        WireCase{eReadDirEntry, {0x00}, {0x11, 0x00, 0x01, 0x00, 0xF1, 0xBE, 0x01, 0xBB},
                 {0x00, 0x11, 0x02, 0x03, 0x02, 0x04, 0x02, 0x03, 0xF1, 0xBE, 0x02, 0x04, 0xBB, 0x01}}));

// Traced from the cases: 0x00 starts storing and 0x01 ends the frame, with Feed returning true.
// Bytes before any start are dropped, and a second start does not clear what was already stored.
// 0x02 0x04 stores 0x01 and 0x02 0x05 stores 0x02, while 0x02 before any other byte stores that
// byte unchanged.
struct DecodeCase {
    const char* name;
    Bytes wire;
    Bytes decoded;
    bool stopped;
};

class StickLinkDecoder : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StickLinkDecoder, DecodesWireBytes) {
    const DecodeCase& c = GetParam();
    FrameDecoder decoder;
    bool stopped = false;
    for (std::uint8_t b : c.wire) stopped = decoder.Feed(b);
    EXPECT_EQ(Bytes(decoder.bytes().begin(), decoder.bytes().end()), c.decoded);
    EXPECT_EQ(stopped, c.stopped);
}

INSTANTIATE_TEST_SUITE_P(
    StickLink, StickLinkDecoder,
    ::testing::Values(
        DecodeCase{"UnescapedFiveIsData", {0x00, 0x05, 0x02, 0x05, 0x01}, {0x05, 0x02}, true},
        DecodeCase{"EmptyFrame", {0x00, 0x01}, {}, true},
        DecodeCase{"NoiseOutsideAFrameIsNotStored", {0x55, 0x03, 0x00, 0x41, 0x01}, {0x41}, true},
        DecodeCase{"SecondStartKeepsWhatWasStored", {0x00, 0x41, 0x00, 0x42, 0x01}, {0x41, 0x42}, true},
        DecodeCase{"EscapeBeforeOtherByteStoresIt", {0x00, 0x02, 0x41, 0x02, 0x04, 0x01}, {0x41, 0x01}, true},
        DecodeCase{"StopWithoutStart", {0x01}, {}, true},
        DecodeCase{"UnfinishedFrame", {0x00, 0x41, 0x42}, {0x41, 0x42}, false}),
    [](const auto& info) { return info.param.name; });

// Bytes past kFrameBufferSize are dropped rather than written beyond the buffer. The stop byte
// still ends the frame, and the length stays at the buffer size.
TEST(StickLinkDecoder, DropsBytesBeyondItsBuffer) {
    FrameDecoder decoder;
    decoder.Feed(0x00);
    for (std::size_t i = 0; i < kFrameBufferSize + 100; ++i) decoder.Feed(0x41);
    EXPECT_TRUE(decoder.Feed(0x01));
    EXPECT_EQ(decoder.length(), kFrameBufferSize);
}

// checkFrame reads the payload length from the header, reports it (2 here), and ignores any bytes
// after the CRC.
TEST(StickLinkCheckFrame, AcceptsGoodFramesAndIgnoresBytesAfterTheCrc) {
    Bytes frame = frameOf(eDirEntryData, {0x41, 0x42});
    EXPECT_EQ(checkFrame(frame).verdict, FrameCheck::Verdict::Ok);
    frame.push_back(0x99);
    EXPECT_EQ(checkFrame(frame).verdict, FrameCheck::Verdict::Ok);
    EXPECT_EQ(checkFrame(frame).length, 2u);
}

// A length field of 10 with only 5 payload bytes is TooShort, and so is a one-byte frame. Flipping
// the lowest bit of the last CRC byte gives CrcError.
TEST(StickLinkCheckFrame, RejectsShortFramesAndCrcMismatch) {
    Bytes claimsTen = frameOf(eDirEntryData, {1, 2, 3, 4, 5});
    claimsTen[2] = 10;
    EXPECT_EQ(checkFrame(claimsTen).verdict, FrameCheck::Verdict::TooShort);
    EXPECT_EQ(checkFrame(Bytes{0x06}).verdict, FrameCheck::Verdict::TooShort);
    Bytes corrupted = frameOf(eCmdAckn, {0, 0, 0, 0});
    corrupted.back() ^= 1;
    EXPECT_EQ(checkFrame(corrupted).verdict, FrameCheck::Verdict::CrcError);
}

// Expired returns -1 before Start, 0 while running, and 1 once the whole duration has passed.
// After 1999 of 2000 ticks it still reports 0.
TEST(StickLinkTickTimer, ExpiresAfterItsDuration) {
    corvane::platform::VirtualClock clock;
    TickTimer timer;
    EXPECT_EQ(timer.Expired(clock), -1);
    timer.Start(clock, 2000);
    clock.Advance(1999);
    EXPECT_EQ(timer.Expired(clock), 0);
    clock.Advance(1);
    EXPECT_EQ(timer.Expired(clock), 1);
}

// Starting 256 ticks below 2^32 with 1000 ticks to run, the end time overflows 32 bits. After 10
// ticks the timer must still report running, not expired.
TEST(StickLinkTickTimer, RunsItsFullDurationNearTheEndOfTheTickRange) {
    corvane::platform::VirtualClock clock;
    clock.Advance(0xFFFFFF00u);
    TickTimer timer;
    timer.Start(clock, 1000);  // start + duration passes 2^32
    clock.Advance(10);
    EXPECT_EQ(timer.Expired(clock), 0);
}

// After 0x20 ticks the count has wrapped to 0x10, which is below the start. The timer then runs
// its 100 ticks from there: 0 after 99 more ticks, 1 after the 100th.
TEST(StickLinkTickTimer, RestartsWhenTheTickCountWraps) {
    corvane::platform::VirtualClock clock;
    clock.Advance(0xFFFFFFF0u);
    TickTimer timer;
    timer.Start(clock, 100);
    clock.Advance(0x20);  // wrapped to 0x10
    EXPECT_EQ(timer.Expired(clock), 0);
    clock.Advance(99);
    EXPECT_EQ(timer.Expired(clock), 0);
    clock.Advance(1);
    EXPECT_EQ(timer.Expired(clock), 1);
}

}  // namespace
}  // namespace sticklink
