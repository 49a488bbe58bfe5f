/*
 * Drives the I/O board's single output byte. channelMask and setChannel compute a channel's two
 * bits. writeBoardByte opens the stick device, selects the board line, writes the byte, records it
 * in the selected device's table row and closes the device. changeBoardOutput selects a device and
 * derives the next byte from the recorded one. Every change therefore builds on the byte stored by
 * the last write.
 */
#include "board/BoardOutput.h"

#include "calls/DeviceList.h"
#include "transport/Transport.h"

namespace sticklink {
namespace {

constexpr int kBoardWriteCalls = 10;
constexpr std::uint32_t kBoardSettleMs = 300;

}  // namespace

std::optional<std::uint8_t> channelMask(std::int32_t channel) {
    if (channel != 0 && channel != 2 && channel != 4) return std::nullopt;
    // Worked example: channel 2 gives 0x3 << 2 = 0x0C, and channel 4 gives 0x30.
    return static_cast<std::uint8_t>(kChannelOn << channel);
}

std::uint8_t setChannel(std::uint8_t x, std::int32_t channel, std::uint8_t value) {
    // The channel must be 0, 2 or 4, as the optional is read without a check.
    const std::uint8_t mask = *channelMask(channel);
    // Worked example: x = 0xFF, channel 2, value 1 gives mask 0x0C and 0xF3 | 0x04 = 0xF7. The
    // mask cuts value bits above 0..3.
    return static_cast<std::uint8_t>((x & ~mask) | ((value << channel) & mask));
}

std::int32_t writeBoardByte(LinkState& s, std::uint8_t b) {
    if (openStickDevice(s) < 0) return -1;
    selectBoardLine(s);
    std::uint32_t written = 0;
    // Stops once a call reports a written byte, or after ten calls. Each call, successful or not,
    // is followed by a 300 ms pause.
    for (int call = 0; call < kBoardWriteCalls && written == 0; ++call) {
        // A failing write closes the device before returning, so the next call opens it again.
        if (s.transport.handle->Write(&b, 1, written) != kFtOk) {
            closeStickDevice(s);
            return -1;
        }
        s.clock().Sleep(kBoardSettleMs);
    }
    // A board that took nothing in ten calls is not reported.
    s.devices[static_cast<std::size_t>(s.selectedIndex)].outputByte = b;
    closeStickDevice(s);
    return 0;
}

std::int32_t changeBoardOutput(LinkState& s, std::int32_t index,
                               std::int32_t (*compute)(std::uint8_t x, std::int32_t a, std::int32_t b),
                               std::int32_t a, std::int32_t b) {
    if (selectDevice(s, index) != 0) return -1;
    // compute receives the byte last stored for the device, together with a and b.
    const std::int32_t next = compute(s.devices[static_cast<std::size_t>(s.selectedIndex)].outputByte, a, b);
    // A negative result from compute is returned as it is, and nothing is written.
    if (next < 0) return next;
    return writeBoardByte(s, static_cast<std::uint8_t>(next));
}

}  // namespace sticklink
