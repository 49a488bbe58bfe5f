#pragma once
// A stick task: one request and the answers it accepts, driven one step at a
// time by runComStep. The common step (state logging, sending, waiting)
// calls the hooks below; the state itself lives in LinkState.
#include <cstdint>

#include "link/LinkState.h"

namespace sticklink {

class Task {
public:
    virtual ~Task() = default;
    virtual std::int32_t timeoutSeconds() const { return 2; }
    // eStart: build the request (or fail before anything is sent).
    virtual void start(LinkState& s) const = 0;
    // ePutOuterData: send and wait for the answer.
    virtual void put(LinkState& s) const;
    // eGetOuterData gave -1 (nothing came) or -2 (no complete frame).
    virtual void timedOut(LinkState& s, int result) const;
    // eDecodeCmd: react to the received frame.
    virtual void decode(LinkState& s) const = 0;
    // eError: release what the task holds.
    virtual void failed(LinkState&) const {}
};

// The task of a mode; nullptr for an unknown mode.
const Task* taskFor(std::int32_t mode);

// One step of the current task: 0 go on, 1 succeeded, -1 failed.
int taskStep(LinkState& s, const Task& task);
// Opens the device at a task's start, runs one step, closes the device when
// the task ends: 0 go on, 1 succeeded, -1 failed.
int runComStep(LinkState& s);

// Reactions shared by the tasks. resend, sendNack and badFrame each count a
// failed exchange: the task fails (eError) once kMaxTransferErrors have
// failed in a row. The count starts at each task start and again at progressed.
void recover(LinkState& s);     // close, wait 100 ms, open again
void resend(LinkState& s);      // send the transmit frame again unchanged
void sendNack(LinkState& s);    // answer with eCmdNack
void badFrame(LinkState& s);    // recover, then NACK
void progressed(LinkState& s);  // an answer moved the task on
void logCommand(LinkState& s);
// The task fails with the value FF FF FF FF.
void failWithAllOnes(LinkState& s);
// The task succeeds with the value 0.
void succeedWithZero(LinkState& s);

// Directory listing: the step that turns the one-entry task into the listing.
int continueDirectory(LinkState& s, int result);

}  // namespace sticklink
