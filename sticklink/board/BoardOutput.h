#pragma once
// The I/O board: one byte sets its three channels (bits 0-1, 2-3, 4-5: 00
// off, 01 blink mode 1, 10 blink mode 2, 11 on) and its sounder (bits 6-7).
#include <cstdint>
#include <optional>

#include "link/LinkState.h"

namespace sticklink {

inline constexpr std::uint8_t kChannelOn = 0x3;
inline constexpr std::uint8_t kAllChannels = 0x3F;
inline constexpr std::uint8_t kSounder = 0xC0;

// The two bits of channel 0, 2 or 4 as a mask; nullopt for other channels.
std::optional<std::uint8_t> channelMask(std::int32_t channel);
// x with the channel's bits replaced by value (0..3).
std::uint8_t setChannel(std::uint8_t x, std::int32_t channel, std::uint8_t value);

// Sends b to the board on the selected device and remembers it as that
// device's output byte: 0, or -1 when the device cannot be opened or the
// write call fails (the remembered byte then stays).
std::int32_t writeBoardByte(LinkState& s, std::uint8_t b);

// Selects index, computes the new output byte from the selected device's
// last one and sends it. compute returns the new byte or, as a negative
// number, its own error code. -1 when index cannot be selected.
std::int32_t changeBoardOutput(LinkState& s, std::int32_t index,
                               std::int32_t (*compute)(std::uint8_t x, std::int32_t a, std::int32_t b),
                               std::int32_t a = 0, std::int32_t b = 0);

}  // namespace sticklink
