// Tasks of one request and one answer.
#include "tasks/Tasks.h"
#include "transport/Transport.h"

namespace sticklink {

// sendsPayload_ decides whether the caller's payload goes out with the request or an empty one is
// sent.
void AcknowledgedTask::start(LinkState& s) const {
    writeCmdData(s, command_, sendsPayload_ ? s.payload.view() : std::span<const std::uint8_t>{});
    s.state = ePutOuterData;
}

// A bad frame is dealt with before logging; an ACK ends the task with its status left in the
// payload.
void AcknowledgedTask::decode(LinkState& s) const {
    if (extractData(s) != 0) return badFrame(s);
    logCommand(s);
    switch (receivedCommand(s)) {
        case eCmdAckn:
            s.state = eIdle;  // the acknowledge's status is the value
            return;
        case eCmdNack:
            return resend(s);
        default:
            return sendNack(s);
    }
}

void AnsweredTask::start(LinkState& s) const {
    // The optional hook runs before the frame is built, so it can fill the payload that is sent.
    if (prepare_) prepare_(s);
    writeCmdData(s, command_, sendsPayload_ ? s.payload.view() : std::span<const std::uint8_t>{});
    s.state = ePutOuterData;
}

void AnsweredTask::decode(LinkState& s) const {
    // The command is taken before extraction. A wrong answer, or a failed extraction of the
    // expected one, calls recover first.
    logCommand(s);
    const std::uint8_t command = receivedCommand(s);
    if (command == eCmdNack) {
        if (extractData(s) == 0) return resend(s);
        return badFrame(s);
    }
    if (command == answer_) {
        if (extractData(s) == 0) return accept_(s);
        recover(s);
        return failWithAllOnes(s);
    }
    recover(s);
    sendNack(s);
}

}  // namespace sticklink
