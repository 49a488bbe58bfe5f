// Sending and receiving frames, checking them, and the task result value.
#include <algorithm>
#include <cstdio>

#include "link/DebugLog.h"
#include "transport/Transport.h"

namespace sticklink {

// The payload is cut to kMaxPayload bytes before framing. The frame and its length stay in t.tx,
// which putOuterData sends.
void writeCmdData(LinkState& s, std::uint8_t command, std::span<const std::uint8_t> payload) {
    auto& t = s.transport;
    t.txLength = static_cast<std::uint32_t>(buildCommandFrame(command, payload.first(std::min(payload.size(), kMaxPayload)), t.tx));
    logHexDump(s, "writeCmdData", {t.tx.data(), t.txLength});
}

// The very first frame gets a wake byte and starts the wake timer; later frames get one when that
// timer has expired. The timer restarts on every send, so a wake byte marks a quiet gap of at
// least kWakeIntervalMs since the previous send: 2000 ms gets none, 12000 ms gets one.
void putOuterData(LinkState& s) {
    auto& t = s.transport;
    auto& clock = s.clock();
    std::size_t n = 0;
    if (!t.firstFrameSent) {
        t.firstFrameSent = true;
        t.wakeTimer.Start(clock, kWakeIntervalMs);
        t.wire[n++] = kWakeByte;
    }
    // Right after the first-frame branch the timer has just started, so this adds no second wake
    // byte.
    if (t.wakeTimer.Expired(clock) == 1) t.wire[n++] = kWakeByte;
    t.wakeTimer.Start(clock, kWakeIntervalMs);
    n += stuffFrame({t.tx.data(), t.txLength}, t.wire.data() + n);
    writeStickBytes(s, {t.wire.data(), n});
    logLine(s, "block sent");
}

// A call with restart set only clears the byte count, the buffer and the timer, then returns 0.
// Later calls take every available byte until the frame is complete (1) or no byte is waiting (0).
// The timeout is timeoutSeconds × 1000 ms. On timeout the result is -1 when no byte came since the
// restart and -2 when some did.
int getOuterData(LinkState& s, bool& restart) {
    auto& t = s.transport;
    auto& clock = s.clock();
    const auto timeoutMs = static_cast<std::uint32_t>(s.timeoutSeconds) * 1000u;
    if (restart) {
        t.rawCount = 0;
        t.rx.Clear();
        t.rxTimer.Start(clock, timeoutMs);
        restart = false;
        return 0;
    }
    if (t.rxTimer.Expired(clock) == 1) {
        logFormat(s, "Timeout in getOuterData(started=%d)", t.rx.started() ? 1 : 0);
        return t.rawCount == 0 ? -1 : -2;
    }
    for (;;) {
        const int c = readStickByte(s);
        if (c < 0) return 0;
        // Re-armed on each byte, so the timeout measures silence, not the whole frame's duration.
        t.rxTimer.Start(clock, timeoutMs);
        ++t.rawCount;
        if (t.rx.Feed(static_cast<std::uint8_t>(c))) break;
    }
    logLine(s, "block received");
    return t.rx.length() == 0 ? -2 : 1;
}

// The length n is bytes 1 and 2, big-endian: 0x01, 0x02 give 258, and the payload starts at byte
// 3. A too-short frame returns -2 before the CRC is looked at, and a CRC mismatch returns -1. Only
// a good frame replaces s.payload.
int extractData(LinkState& s) {
    const auto& rx = s.transport.rx;
    const auto& buf = rx.buffer();
    const FrameCheck check = checkFrame(rx.bytes());
    const std::uint32_t n = (std::uint32_t{buf[1]} << 8) | buf[2];
    logFormat(s, "len=%i received bytes: %d", static_cast<int>(n), static_cast<int>(rx.length()));
    if (check.verdict == FrameCheck::Verdict::TooShort) {
        logLine(s, "too small frame received");
        return -2;
    }
    logFormat(s, "crc calc =%08x", check.crcComputed);
    logFormat(s, "crc got =%08x", check.crcReceived);
    // The last four payload bytes; an empty payload has no byte before the length field's end.
    if (n >= 1)
        logFormat(s, "retval =%02x%02x%02x%02x", buf[n - 1], buf[n], buf[n + 1], buf[n + 2]);
    else
        logFormat(s, "retval =--%02x%02x%02x", buf[0], buf[1], buf[2]);
    logHexDump(s, "extractData", rx.bytes());
    if (check.verdict == FrameCheck::Verdict::CrcError) {
        logLine(s, "CRC error in frame from Stick");
        return -1;
    }
    s.payload.assign({buf.data() + 3, n});
    logLine(s, "Frame from Stick ok");
    return 0;
}

// Reads the last four payload bytes as big-endian: a payload 01 02 00 00 00 05 gives 5. With fewer
// than four bytes the value is 0 and the log keeps its default text.
std::int32_t taskResultValue(LinkState& s) {
    std::int32_t value = 0;
    char text[24] = "kein Return-Wert";
    if (s.payload.length >= 4) {
        value = static_cast<std::int32_t>(readBigEndian32(s.payload.bytes.data() + s.payload.length - 4));
        std::snprintf(text, sizeof text, "%i", value);
    }
    if (const char* name = modeName(s.mode))
        logFormat(s, "%s: %s", name, text);
    else
        logFormat(s, "Return eines unbekannten Modes %s", text);
    return value;
}

}  // namespace sticklink
