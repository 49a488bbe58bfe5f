// Directory listing: one request per entry index until the end marker "###"
// or index 127.
#include <cstring>
#include <string_view>

#include "link/DebugLog.h"
#include "link/Text.h"
#include "tasks/Task.h"
#include "tasks/Tasks.h"
#include "transport/Transport.h"

namespace sticklink {

void DirTask::start(LinkState& s) const {
    s.task.dirIndexLogged = s.payload.bytes[0];
    writeCmdData(s, eReadDirEntry, {s.payload.bytes.data(), 1});
    s.state = ePutOuterData;
}

void DirTask::decode(LinkState& s) const {
    if (extractData(s) != 0) return badFrame(s);
    logCommand(s);
    switch (receivedCommand(s)) {
        case eCmdNack:
            return resend(s);
        case eDirEntryData:
            logFormat(s, "got entry data: index=%i", s.task.dirIndexLogged);
            s.state = eIdle;
            return;
        default:
            return sendNack(s);
    }
}

int continueDirectory(LinkState& s, int result) {
    if (result != 1 || s.task.dirIndex >= kDirSlots - 1) return result;
    // The payload is at most kMaxPayload bytes, so the buffer has room for the NUL.
    s.payload.bytes[s.payload.length] = 0;
    const std::string_view text(reinterpret_cast<const char*>(s.payload.bytes.data()));
    if (!text.empty()) {
        if (text.starts_with("###")) return 1;
        if (char* slot = s.entryPointers[static_cast<std::size_t>(s.entryPos)]) {
            copyText(slot, kDirTextSize, text);
            ++s.entryPos;
        }
    }
    ++s.task.dirIndex;
    s.payload.bytes[0] = s.task.dirIndex;
    s.payload.length = 1;
    s.state = eStart;
    return taskStep(s, *taskFor(eDir));
}

}  // namespace sticklink
