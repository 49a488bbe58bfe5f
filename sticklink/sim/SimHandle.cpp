/*
 * Implements the simulated device handle. Each D2XX call is traced on the simulated clock and asks
 * the driver's faults whether it fails. Otherwise it changes the shared SimDevice record. Write
 * sends bytes to the board while RTS is set, or else into the SimStick, whose answers are queued
 * on toHost stamped with the tick they become readable. Read drains that queue in order and
 * advances the simulated clock by the read time-out when nothing is ready, so timing depends only
 * on the calls made. The baud rate decides whether either line hears anything.
 */
#include "sim/SimHandle.h"

#include <algorithm>
#include <cstdarg>

namespace sticklink::sim {
namespace {

// Only a write at this rate reaches the stick; at any other rate the bytes are still reported as
// written but go nowhere.
constexpr std::uint32_t kStickLineBaud = 230400;
// Board line rate; at any other rate writeToBoard reports the bytes as written but sets no board
// output.
constexpr std::uint32_t kBoardLineBaud = 300;

}  // namespace

// Marks the shared device open for as long as this handle lives; the destructor clears the flag
// again.
SimHandle::SimHandle(SimDriver& driver, SimDevice& device) : driver_(driver), device_(device) { device_.open = true; }

SimHandle::~SimHandle() {
    device_.open = false;
    driver_.trace().Event(driver_.simClock().TickCount(), "close %d", device_.index);
}

// The fault for kind is looked up before and apart from tracing, so it is decided even with the
// trace off; the text is formatted only when a trace file is open and is cut to 127 characters by
// the buffer.
bool SimHandle::call(DeviceCall kind, const char* format, ...) {
    const bool fails = driver_.faults().fails(kind);
    SimTrace& trace = driver_.trace();
    if (trace.enabled()) {
        char text[128];
        std::va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        trace.Event(driver_.simClock().TickCount(), "%s%s", text, fails ? " fail" : "");
    }
    return fails;
}

FtStatus SimHandle::ResetDevice() {
    if (call(DeviceCall::Reset, "reset %d", device_.index)) return kFtIoError;
    // A reset drops every answer still queued for the host, ready or not, and any half-received
    // frame in the stick.
    device_.toHost.clear();
    device_.stick.ForgetPartialFrame();
    return kFtOk;
}

// Traced only: no fault applies here and the sizes change nothing.
FtStatus SimHandle::SetUSBParameters(std::uint32_t in, std::uint32_t out) {
    driver_.trace().Event(driver_.simClock().TickCount(), "usb %d %u %u", device_.index, in, out);
    return kFtOk;
}

FtStatus SimHandle::SetBaudRate(std::uint32_t baud) {
    if (call(DeviceCall::Baud, "baud %d %u", device_.index, baud)) return kFtIoError;
    device_.baud = baud;
    return kFtOk;
}

FtStatus SimHandle::SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    return call(DeviceCall::Chars, "chars %d %u %u %u", device_.index, wordLength, stopBits, parity) ? kFtIoError
                                                                                                     : kFtOk;
}

FtStatus SimHandle::SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
    return call(DeviceCall::Flow, "flow %d %u %u %u", device_.index, flow, xon, xoff) ? kFtIoError : kFtOk;
}

FtStatus SimHandle::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    if (call(DeviceCall::Timeouts, "timeouts %d %u %u", device_.index, readMs, writeMs)) return kFtIoError;
    // Only the read time-out is kept, because Read advances the clock by it; the write time-out is
    // only traced.
    device_.readTimeoutMs = readMs;
    return kFtOk;
}

FtStatus SimHandle::Purge(std::uint32_t mask) {
    if (call(DeviceCall::Purge, "purge %d %u", device_.index, mask)) return kFtIoError;
    // RX purge discards queued answers, including those not yet due; TX purge drops the stick's
    // partly decoded frame.
    if (mask & kPurgeRx) device_.toHost.clear();
    if (mask & kPurgeTx) device_.stick.ForgetPartialFrame();
    return kFtOk;
}

FtStatus SimHandle::GetDeviceInfo(FtDeviceInfo& info) {
    if (call(DeviceCall::Info, "info %d", device_.index)) return kFtIoError;
    info.type = 5;  // FT232R
    info.id = 0x04036001;
    info.serial = device_.serial;
    info.description = device_.description;
    return kFtOk;
}

FtStatus SimHandle::ClrDtr() {
    driver_.trace().Event(driver_.simClock().TickCount(), "dtr %d 0", device_.index);
    device_.dtr = false;
    return kFtOk;
}

FtStatus SimHandle::SetRts() {
    driver_.trace().Event(driver_.simClock().TickCount(), "rts %d 1", device_.index);
    // While RTS is set, Write routes bytes to the board instead of the stick.
    device_.rts = true;
    return kFtOk;
}

FtStatus SimHandle::ClrRts() {
    driver_.trace().Event(driver_.simClock().TickCount(), "rts %d 0", device_.index);
    device_.rts = false;
    return kFtOk;
}

// Copies due answers in queue order. A chunk larger than the room left is consumed partly through
// pos and stays at the front. A chunk whose readyAt lies ahead stops delivery, even if later ones
// are due. Example: count 10 with due chunks of 6 and 8 bytes gives all 6, then 4 of the 8,
// leaving pos at 4.
std::uint32_t SimHandle::deliver(std::uint8_t* buffer, std::uint32_t count) {
    const std::uint64_t now = driver_.simClock().TickCount();
    std::uint32_t got = 0;
    while (got < count && !device_.toHost.empty() && device_.toHost.front().readyAt <= now) {
        auto& pending = device_.toHost.front();
        const std::size_t n = std::min<std::size_t>(count - got, pending.bytes.size() - pending.pos);
        std::copy_n(pending.bytes.begin() + static_cast<std::ptrdiff_t>(pending.pos), n, buffer + got);
        pending.pos += n;
        got += static_cast<std::uint32_t>(n);
        if (pending.pos == pending.bytes.size()) device_.toHost.pop_front();
    }
    return got;
}

FtStatus SimHandle::Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = deliver(buffer, count);
    if (got == 0) {
        // Nothing there yet: the read waits out its time-out.
        driver_.simClock().Advance(std::max<std::uint32_t>(device_.readTimeoutMs, 1));
        got = deliver(buffer, count);
    }
    return kFtOk;
}

void SimHandle::writeToBoard(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) {
    // A deaf board takes nothing, so written stays at the 0 that Write set.
    if (driver_.faults().board() == BoardFault::Deaf) return;
    written = count;
    // At another rate the board sees no byte it understands.
    if (device_.baud != kBoardLineBaud) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each byte overwrites the previous one, so boardOutput ends holding only the last byte of
        // the write.
        device_.boardOutput = data[i];
        driver_.trace().Event(driver_.simClock().TickCount(), "board %d %02x", device_.index, data[i]);
    }
}

FtStatus SimHandle::Write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    SimTrace& trace = driver_.trace();
    const std::uint64_t now = driver_.simClock().TickCount();
    // The RTS state at call time picks the line for the whole write.
    const bool toBoard = device_.rts;
    // A write fault, or a failing board when the write goes to it, fails the call before any bytes
    // are traced.
    if (driver_.faults().fails(DeviceCall::Write) || (toBoard && driver_.faults().board() == BoardFault::Fail)) {
        trace.Event(now, "write %d fail", device_.index);
        return kFtIoError;
    }
    trace.Bytes(now, "write", device_.index, {data, count});
    if (toBoard) {
        writeToBoard(data, count, written);
        return kFtOk;
    }
    written = count;
    if (device_.baud != kStickLineBaud) return kFtOk;  // the stick hears only noise
    // Each answer the stick produces while parsing is queued as readable at the current tick plus
    // its delay; several frames in one write can queue several answers.
    device_.stick.Receive({data, count}, [&](const std::vector<std::uint8_t>& wire, std::uint32_t delayMs) {
        const std::uint64_t at = driver_.simClock().TickCount();
        trace.Bytes(at, "answer", device_.index, wire);
        device_.toHost.push_back({at + delayMs, wire});
    });
    return kFtOk;
}

}  // namespace sticklink::sim
