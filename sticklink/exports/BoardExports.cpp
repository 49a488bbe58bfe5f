// I/O board outputs.
#include "StickLink.h"
#include "board/BoardOutput.h"
#include "exports/Global.h"

using namespace sticklink;

extern "C" {

int _SetDigital(int index, int channel, int on) {
    // The lambda receives the current output byte and returns its new value or a negative code.
    // Only the low byte of on is tested, so 0x100 counts as off and 0x101 as on.
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t ch, std::int32_t value) -> std::int32_t {
        if (!channelMask(ch)) return -2;
        return setChannel(x, ch, (value & 0xFF) != 0 ? kChannelOn : 0);
    }, channel, on);
}

int _SetAllDigital(int index) {
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t, std::int32_t) -> std::int32_t {
        return x | kAllChannels;
    });
}

int _ClearAllDigital(int index) {
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t, std::int32_t) -> std::int32_t {
        // Clears every channel bit and keeps the sounder bit as it was.
        return x & kSounder;
    });
}

int _SetBlinkDigital(int index, int channel, int mode) {
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t ch, std::int32_t m) -> std::int32_t {
        // The channel is checked before the mode, so a bad channel and a bad mode together give
        // -3. Modes 1 and 2 are stored as the channel's value.
        if (!channelMask(ch)) return -3;
        if (m != 1 && m != 2) return -2;
        return setChannel(x, ch, static_cast<std::uint8_t>(m));
    }, channel, mode);
}

int _ClearBlinkDigital(int index, int channel) {
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t ch, std::int32_t) -> std::int32_t {
        if (!channelMask(ch)) return -3;
        return setChannel(x, ch, 0);
    }, channel);
}

int _SetSound(int index, int on) {
    return changeBoardOutput(theLink(), index, [](std::uint8_t x, std::int32_t value, std::int32_t) -> std::int32_t {
        // Only a low byte of exactly 1 sets the sounder, so on = 2 clears it.
        return (value & 0xFF) == 1 ? (x | kSounder) : (x & ~kSounder & 0xFF);
    }, on);
}

}  // extern "C"
