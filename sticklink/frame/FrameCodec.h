#pragma once
// The stick's frame format, shared by the library and the simulated stick.
// Command frame: command, payload length (2 bytes), payload, CRC (4 bytes),
// numbers big-endian. On the wire: 0x00, the frame with 0x00/0x01/0x02 sent
// as 0x02 0x03/0x04/0x05, then 0x01.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sticklink {

inline constexpr std::size_t kFrameBufferSize = 2560;
inline constexpr std::size_t kFrameOverhead = 7;
inline constexpr std::size_t kMaxPayload = kFrameBufferSize - kFrameOverhead;  // 2553
inline constexpr std::uint8_t kWakeByte = 0xFF;
inline constexpr std::uint8_t kWireStart = 0x00;
inline constexpr std::uint8_t kWireStop = 0x01;
inline constexpr std::uint8_t kWireEscape = 0x02;
// Largest wire form of a frame buffer: wake byte, start, every byte escaped, stop.
inline constexpr std::size_t kMaxWireFrame = 3 + 2 * kFrameBufferSize;

// Writes the command frame into out (which must hold payload.size() + 7
// bytes; callers keep payload within kMaxPayload) and returns its length.
std::size_t buildCommandFrame(std::uint8_t command, std::span<const std::uint8_t> payload,
                              std::span<std::uint8_t> out);

// Writes start byte, stuffed frame and stop byte to out (at least
// 2 * frame.size() + 2 bytes) and returns the number of bytes written.
std::size_t stuffFrame(std::span<const std::uint8_t> frame, std::uint8_t* out);

// Result of checking a decoded command frame.
struct FrameCheck {
    enum class Verdict { Ok, TooShort, CrcError } verdict;
    std::uint32_t length;      // the length field
    std::uint32_t crcComputed;  // 0 when TooShort
    std::uint32_t crcReceived;  // 0 when TooShort
};
// Checks length and CRC; bytes after the CRC are ignored.
FrameCheck checkFrame(std::span<const std::uint8_t> decoded);

// Turns wire bytes into a decoded frame, one byte at a time. Bytes outside a
// frame are not stored; a second start byte inside a frame keeps what was
// stored; an escape applies only to 0x03..0x05. Bytes beyond the buffer are
// dropped, so an over-long frame fails its length or CRC check.
class FrameDecoder {
public:
    // Forgets the frame so far and zeroes the buffer.
    void Clear();
    // Returns true when c was the stop byte.
    bool Feed(std::uint8_t c);

    bool started() const { return started_; }
    std::uint32_t length() const { return length_; }
    std::span<const std::uint8_t> bytes() const { return {buffer_.data(), length_}; }
    // The whole buffer, for readers of fixed offsets (zero beyond length()).
    const std::array<std::uint8_t, kFrameBufferSize>& buffer() const { return buffer_; }

private:
    void store(std::uint8_t c);

    std::array<std::uint8_t, kFrameBufferSize> buffer_{};
    std::uint32_t length_ = 0;
    bool started_ = false;
    bool escape_ = false;
};

inline std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline void writeBigEndian32(std::uint32_t v, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace sticklink
