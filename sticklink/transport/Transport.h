#pragma once
// The link under every stick task: device opening, the stick and board line
// modes, sending and receiving frames, and the result value of a task.
#include <cstdint>
#include <span>

#include "link/LinkState.h"

namespace sticklink {

inline constexpr std::uint32_t kStickBaud = 230400;
inline constexpr std::uint32_t kBoardBaud = 300;
inline constexpr std::uint32_t kLineSwitchMs = 100;
inline constexpr std::uint32_t kWakeIntervalMs = 10000;

// Opens and configures the selected device: 0, or -1 (open) to -7 (purge).
int openStickDevice(LinkState& s);
void closeStickDevice(LinkState& s);

void selectStickLine(LinkState& s);
void selectBoardLine(LinkState& s);

// 0..255, or -1 when no byte came.
int readStickByte(LinkState& s);
void writeStickBytes(LinkState& s, std::span<const std::uint8_t> bytes);

// Builds the command frame in the transmit buffer; it stays there until the
// next call, so sending again repeats it unchanged.
void writeCmdData(LinkState& s, std::uint8_t command, std::span<const std::uint8_t> payload);
// Sends the transmit frame, with a wake byte when one is due.
void putOuterData(LinkState& s);
// One step of waiting for an answer: 0 go on, 1 frame received, -1 nothing
// came in time, -2 bytes but no frame (or an empty one).
int getOuterData(LinkState& s, bool& restart);
// Checks the received frame and moves its payload into s.payload: 0, -1 CRC
// mismatch, -2 shorter than its length field.
int extractData(LinkState& s);
// The last four payload bytes, big-endian, or 0 when there are fewer.
std::int32_t taskResultValue(LinkState& s);

// Command code of the received frame.
inline std::uint8_t receivedCommand(const LinkState& s) { return s.transport.rx.buffer()[0]; }

}  // namespace sticklink
