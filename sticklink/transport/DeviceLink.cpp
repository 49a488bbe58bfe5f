// Opening the device and the two line modes.
#include <algorithm>
#include <string>

#include "link/Text.h"
#include "transport/Transport.h"

namespace sticklink {

// Clears the description first, so a failed open leaves it empty. Each configuration step that
// fails releases the handle and returns its own code, in this order from -2 (reset) to -7 (purge).
// The USB parameters' result is not checked, and a failed device-info query only leaves the
// description empty.
int openStickDevice(LinkState& s) {
    s.description[0] = '\0';
    auto& handle = s.transport.handle;
    handle.reset();
    if (s.driver->Open(static_cast<std::uint32_t>(s.selectedIndex), handle) != kFtOk || !handle) {
        handle.reset();
        return -1;
    }
    const auto fail = [&](int code) {
        handle.reset();
        return code;
    };
    if (handle->ResetDevice() != kFtOk) return fail(-2);
    handle->SetUSBParameters(32768, 32768);
    if (handle->SetBaudRate(kStickBaud) != kFtOk) return fail(-3);
    if (handle->SetDataCharacteristics(8, 0, 0) != kFtOk) return fail(-4);
    if (handle->SetFlowControl(0, 0, 0) != kFtOk) return fail(-5);
    if (handle->SetTimeouts(1, 0) != kFtOk) return fail(-6);
    if (handle->Purge(kPurgeRx | kPurgeTx) != kFtOk) return fail(-7);
    FtDeviceInfo info;
    if (handle->GetDeviceInfo(info) == kFtOk) copyText(s.description, info.description);
    return 0;
}

void closeStickDevice(LinkState& s) { s.transport.handle.reset(); }

// Does nothing when the stick line is already selected or no device is open. closeStickDevice does
// not clear stickLineReady, so after a reopen the RTS change and the 100 ms wait are skipped.
void selectStickLine(LinkState& s) {
    if (s.transport.stickLineReady || !s.transport.handle) return;
    auto& handle = *s.transport.handle;
    handle.ClrRts();
    s.transport.stickLineReady = true;
    handle.SetBaudRate(kStickBaud);
    s.clock().Sleep(kLineSwitchMs);
}

// Needs an open handle. Clears stickLineReady, so the next stick read or write switches back to
// the stick line.
void selectBoardLine(LinkState& s) {
    auto& handle = *s.transport.handle;
    handle.ClrDtr();
    handle.SetRts();
    handle.SetBaudRate(kBoardBaud);
    s.clock().Sleep(kLineSwitchMs);
    s.transport.stickLineReady = false;
}

// Returns -1 both on a driver error and when the read delivers no byte.
int readStickByte(LinkState& s) {
    selectStickLine(s);
    if (!s.transport.handle) return -1;
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    if (s.transport.handle->Read(&byte, 1, got) != kFtOk || got == 0) return -1;
    return byte;
}

// Makes up to ten write calls, each resuming after the bytes already taken, so a partial write
// continues. A driver error stops at once, and bytes still left after ten calls are dropped
// without notice.
void writeStickBytes(LinkState& s, std::span<const std::uint8_t> bytes) {
    selectStickLine(s);
    if (!s.transport.handle) return;
    std::size_t done = 0;
    for (int call = 0; call < 10 && done < bytes.size(); ++call) {
        std::uint32_t written = 0;
        if (s.transport.handle->Write(bytes.data() + done, static_cast<std::uint32_t>(bytes.size() - done),
                                      written) != kFtOk)
            break;
        done += std::min<std::size_t>(written, bytes.size() - done);
    }
}

}  // namespace sticklink
