// The task of every mode, and what the answering tasks make of their answers.
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "link/DebugLog.h"
#include "link/Text.h"
#include "tasks/Tasks.h"
#include "transport/Transport.h"

namespace sticklink {
namespace {

// The serial-number request carries the adapter text.
void prepareSerialNumber(LinkState& s) {
    // A non-empty fixed adapter text takes the place of the device description.
    const char* adapter = s.fixedAdapterText[0] ? s.fixedAdapterText : s.description;
    // The terminating NUL is sent too, so "Simulated stick 0" goes out as 18 bytes.
    const std::size_t n = std::strlen(adapter) + 1;
    s.payload.assign({reinterpret_cast<const std::uint8_t*>(adapter), n});
    logLine(s, adapter);
}

void acceptSerialNumber(LinkState& s) {
    // Ten-byte answers carry a ten-character id, all others up to 18.
    const std::size_t cut = s.payload.length == 10 ? 10 : 18;
    const auto* bytes = reinterpret_cast<const char*>(s.payload.bytes.data());
    std::size_t n = 0;
    while (n < cut && n < s.payload.length && bytes[n] != '\0') ++n;
    char text[kStickIdSize];
    if (n == 10 || n == 18)
        std::snprintf(text, sizeof text, "Stick-ID: %.*s", static_cast<int>(n), bytes);
    else
        std::snprintf(text, sizeof text, "Stick-ID: ---");
    copyText(s.stickIdText, text);
    logLine(s, std::string_view(bytes, n));
    // The id goes to stickIdText, and the task's value is 0 whichever text was built.
    succeedWithZero(s);
}

void acceptFrequency(LinkState& s) {
    // The first four payload bytes are read big-endian: 00 01 86 A0 gives 100000.
    s.frequency = readBigEndian32(s.payload.bytes.data());
    succeedWithZero(s);
}

void acceptAcknowledge(LinkState& s) { succeedWithZero(s); }

// The remote control's acknowledge keeps its payload: its status is the value.
void acceptRemoteControl(LinkState& s) { s.state = eIdle; }

}  // namespace

const Task* taskFor(std::int32_t mode) {
    static const DirTask dir;
    static const WriteTask write;
    static const ReadTask read;
    // Arguments are command, timeout in seconds and whether the request carries the call's
    // payload. Delete waits 10 s and sends the name; format waits 30 s and sends nothing.
    static const AcknowledgedTask del(eDelFile, 10, true);
    static const AcknowledgedTask format(eFormatFlash, 30, false);
    static const AcknowledgedTask prepare(ePrepareSwDownload, 2, false);
    // The serial number is answered by its own command, while LEDs, secure mode and remote control
    // expect eCmdAckn.
    static const AnsweredTask serial(eGetSerialNbr, true, prepareSerialNumber, eGetSerialNbr, acceptSerialNumber);
    static const AnsweredTask leds(eLed, true, nullptr, eCmdAckn, acceptAcknowledge);
    static const AnsweredTask freq(eGetFreq, false, nullptr, eGetFreq, acceptFrequency);
    static const AnsweredTask sec(eSetSec, true, nullptr, eCmdAckn, acceptAcknowledge);
    static const AnsweredTask rc(eRemoteControl, true, nullptr, eCmdAckn, acceptRemoteControl);
    // Indexed by mode, so this order must follow the mode values, starting with the directory task
    // at index 0.
    static const std::array<const Task*, kModeCount> kTasks = {&dir,    &write, &read, &del, &format, &prepare,
                                                               &serial, &leds,  &freq, &sec, &rc};
    // Out-of-range modes give nullptr, which runComStep turns into -1.
    if (mode < 0 || mode >= kModeCount) return nullptr;
    return kTasks[static_cast<std::size_t>(mode)];
}

}  // namespace sticklink
