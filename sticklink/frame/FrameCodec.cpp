/*
 * Builds, stuffs, checks and decodes stick frames. buildCommandFrame lays out the command, length
 * and CRC, and stuffFrame escapes the result for the wire. On receipt, FrameDecoder un-escapes
 * wire bytes one at a time into a buffer, which checkFrame then validates against its length field
 * and CRC.
 */
#include "frame/FrameCodec.h"

#include <algorithm>

#include "frame/StickCrc32.h"

namespace sticklink {

std::size_t buildCommandFrame(std::uint8_t command, std::span<const std::uint8_t> payload,
                              std::span<std::uint8_t> out) {
    const std::size_t n = payload.size();
    out[0] = command;
    out[1] = static_cast<std::uint8_t>(n >> 8);
    out[2] = static_cast<std::uint8_t>(n);
    std::copy(payload.begin(), payload.end(), out.begin() + 3);
    // Example: a 2-byte payload gives length bytes 00 02, a CRC over the first 5 bytes written at
    // offsets 5 to 8, and a return value of 9.
    writeBigEndian32(stickCrc32(out.first(n + 3)), out.data() + n + 3);
    return n + kFrameOverhead;
}

std::size_t stuffFrame(std::span<const std::uint8_t> frame, std::uint8_t* out) {
    std::size_t k = 0;
    out[k++] = kWireStart;
    for (std::uint8_t b : frame) {
        if (b <= kWireEscape) {
            out[k++] = kWireEscape;
            // Adding 3 maps 0x00, 0x01 and 0x02 to 0x03, 0x04 and 0x05, which are not control
            // bytes, so the decoder can subtract 3 again.
            out[k++] = static_cast<std::uint8_t>(b + 3);
        } else {
            out[k++] = b;
        }
    }
    out[k++] = kWireStop;
    return k;
}

FrameCheck checkFrame(std::span<const std::uint8_t> decoded) {
    if (decoded.size() < 3) return {FrameCheck::Verdict::TooShort, 0, 0, 0};
    const std::uint32_t n = (std::uint32_t{decoded[1]} << 8) | decoded[2];
    // A frame shorter than its length field claims still reports the length field n, with both CRC
    // fields 0.
    if (decoded.size() < n + kFrameOverhead) return {FrameCheck::Verdict::TooShort, n, 0, 0};
    const std::uint32_t computed = stickCrc32(decoded.first(n + 3));
    const std::uint32_t received = readBigEndian32(decoded.data() + n + 3);
    return {computed == received ? FrameCheck::Verdict::Ok : FrameCheck::Verdict::CrcError, n, computed, received};
}

void FrameDecoder::Clear() {
    buffer_.fill(0);
    length_ = 0;
    started_ = false;
    escape_ = false;
}

void FrameDecoder::store(std::uint8_t c) {
    if (length_ < buffer_.size()) buffer_[length_++] = c;
}

bool FrameDecoder::Feed(std::uint8_t c) {
    switch (c) {
        case kWireStart:
            started_ = true;
            escape_ = false;
            return false;
        case kWireStop:
            started_ = false;
            escape_ = false;
            return true;
        case kWireEscape:
            // An escape byte outside a frame is ignored. Inside a frame it affects only the next
            // byte.
            if (started_) escape_ = true;
            return false;
        case 0x03:
        case 0x04:
        case 0x05:
            if (started_) store(escape_ ? static_cast<std::uint8_t>(c - 3) : c);
            escape_ = false;
            return false;
        default:
            if (started_) store(c);
            escape_ = false;
            return false;
    }
}

}  // namespace sticklink
