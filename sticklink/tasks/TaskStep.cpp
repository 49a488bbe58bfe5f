/*
 * Drives a stick task one step at a time. runComStep opens the device at eStart, looks the task up
 * by mode and lets taskStep hand the current state to the matching hook. The device is closed as
 * soon as a step returns nonzero. Hooks move s.state on, and taskStep returns 0 until the state is
 * eIdle (1) or eError has run failed (-1). The shared reactions count failed exchanges through
 * countFailure, and every eStart and every progressed call resets that count.
 */
#include <array>

#include "link/DebugLog.h"
#include "tasks/Task.h"
#include "tasks/Tasks.h"
#include "transport/Transport.h"

namespace sticklink {
namespace {

// Counts one failed exchange. After kMaxTransferErrors in a row the task
// fails: a stick that answers every request with NACK or a broken frame must
// not hold the caller forever.
bool countFailure(LinkState& s) {
    // errorCnt is incremented before the comparison. With kMaxTransferErrors of 10, failures 1 to
    // 9 allow another try and the tenth sets eError.
    if (++s.errorCnt >= kMaxTransferErrors) {
        logFormat(s, "errorCnt=%d max=%d: giving up", s.errorCnt, kMaxTransferErrors);
        s.state = eError;
        // False tells the caller that the state is already eError, so it must not queue its own
        // next state.
        return false;
    }
    logFormat(s, "errorCnt=%d max=%d", s.errorCnt, kMaxTransferErrors);
    return true;
}

// Puts an empty-payload NACK into the transmit frame; the next step's put sends it.
void queueNack(LinkState& s) {
    writeCmdData(s, eCmdNack, {});
    s.state = ePutOuterData;
}

}  // namespace

void Task::put(LinkState& s) const {
    putOuterData(s);
    // The per-mode flag set here is what the eGetOuterData step passes to getOuterData as its
    // second argument.
    s.transport.restart[static_cast<std::size_t>(s.mode)] = true;
    s.state = eGetOuterData;
}

// By default both -1 and -2 fail the task; tasks with their own retry override this.
void Task::timedOut(LinkState& s, int) const { s.state = eError; }

int taskStep(LinkState& s, const Task& task) {
    // Each state is logged once when it is entered, not on every polling step spent in it.
    if (s.state != s.lastLoggedState) {
        s.lastLoggedState = s.state;
        logFormat(s, "%s(): %s", taskName(s.mode), stateLogText(s.state));
    }
    // Set on every step, so s.timeoutSeconds always holds the running task's limit, for example 30
    // for format and 2 by default.
    s.timeoutSeconds = task.timeoutSeconds();
    switch (s.state) {
        case eStart:
            // The count restarts before start runs, because start may already fail the task.
            s.errorCnt = 0;
            task.start(s);
            return 0;
        case ePutOuterData:
            task.put(s);
            return 0;
        case eGetOuterData: {
            // 1 means a complete frame and negative values go to timedOut. Any other result, such
            // as 0, keeps the state, so the next step polls again.
            const int r = getOuterData(s, s.transport.restart[static_cast<std::size_t>(s.mode)]);
            if (r == 1)
                s.state = eDecodeCmd;
            else if (r < 0)
                task.timedOut(s, r);
            return 0;
        }
        case eDecodeCmd:
            task.decode(s);
            return 0;
        case eError:
            task.failed(s);
            // -1 is returned only after failed has released what the task holds.
            return -1;
        case eIdle:
            return 1;
        default:
            // An unknown state becomes eError, which the next step reports.
            s.state = eError;
            return 0;
    }
}

int runComStep(LinkState& s) {
    // Only a task's first step opens the device; a failed open returns -1 before any hook runs.
    if (s.state == eStart) {
        if (openStickDevice(s) < 0) {
            logLine(s, "Fehler beim Öffnen des COM-Ports");
            return -1;
        }
        // For a directory listing, the first payload byte is taken as the entry index before start
        // runs.
        if (s.mode == eDir) s.task.dirIndex = s.payload.bytes[0];
    }
    const Task* task = taskFor(s.mode);
    // An unknown mode fails with -1, and the device opened above is still closed below.
    int result = task ? taskStep(s, *task) : -1;
    // continueDirectory may turn a finished one-entry step back into 0 so the listing goes on.
    if (task && s.mode == eDir) result = continueDirectory(s, result);
    // Success and failure both close the device, so it stays open only while a task runs.
    if (result != 0) closeStickDevice(s);
    return result;
}

void recover(LinkState& s) {
    closeStickDevice(s);
    s.clock().Sleep(kLineSwitchMs);
    openStickDevice(s);
}

void resend(LinkState& s) {
    if (countFailure(s)) s.state = ePutOuterData;
}

void sendNack(LinkState& s) {
    if (countFailure(s)) queueNack(s);
}

void badFrame(LinkState& s) {
    recover(s);
    logLine(s, "eError received");
    // The line is reset first; the NACK is queued only if the failure count still allows another
    // try.
    if (countFailure(s)) queueNack(s);
}

void progressed(LinkState& s) { s.errorCnt = 0; }

void logCommand(LinkState& s) { logLine(s, commandLogText(receivedCommand(s))); }

void failWithAllOnes(LinkState& s) {
    s.payload.assign(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF});
    s.state = eError;
}

void succeedWithZero(LinkState& s) {
    s.payload.assign(std::array<std::uint8_t, 4>{});
    s.state = eIdle;
}

}  // namespace sticklink
