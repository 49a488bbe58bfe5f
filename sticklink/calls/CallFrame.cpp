/*
 * Helpers for one stick task. runTask resets the state machine to its start with a mode and an
 * optional payload, then steps it until it finishes. listDirectory, setFileTransfer and
 * setBufferTransfer set where a task's data goes before runTask runs it.
 */
#include "calls/CallFrame.h"

#include <cstring>

#include "link/Text.h"
#include "tasks/Task.h"
#include "transport/Transport.h"

namespace sticklink {

TaskOutcome runTask(LinkState& s, std::int32_t mode, std::optional<std::span<const std::uint8_t>> request) {
    s.state = eStart;
    s.mode = mode;
    if (request) s.payload.assign(*request);
    int result = 0;
    while (result == 0) result = runComStep(s);
    return {result == 1, taskResultValue(s)};
}

std::span<const std::uint8_t> textWithNul(const char* text) {
    // The length counts the terminating NUL, so "a.txt" gives 6 bytes.
    return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text) + 1};
}

// A length below kMaxPayload means the name plus its NUL fits, for example 255 when kMaxPayload is
// 256.
bool fitsRequest(const char* name) { return std::strlen(name) < kMaxPayload; }

bool listDirectory(LinkState& s, char** entries, std::int32_t* value) {
    // Every slot is recorded, and non-null slots are cleared so that slots the listing does not
    // fill read as empty.
    for (int i = 0; i < kDirSlots; ++i) {
        s.entryPointers[static_cast<std::size_t>(i)] = entries[i];
        if (entries[i]) entries[i][0] = '\0';
    }
    s.entryPos = 0;
    // The listing request is one byte holding 0.
    const std::uint8_t firstIndex = 0;
    const TaskOutcome outcome = runTask(s, eDir, std::span<const std::uint8_t>(&firstIndex, 1));
    if (value) *value = outcome.value;
    return outcome.succeeded;
}

void setFileTransfer(LinkState& s, const char* localFile) {
    copyText(s.localPath, localFile);
    // fileMode selects a local file rather than the caller's buffer for the task's data.
    s.fileMode = true;
}

void setBufferTransfer(LinkState& s, char* buffer, unsigned capacity) {
    s.callerBuffer = reinterpret_cast<std::uint8_t*>(buffer);
    s.callerCapacity = capacity;
    // A buffer read starts with nothing stored.
    s.callerLength = 0;
    s.fileMode = false;
}

}  // namespace sticklink
