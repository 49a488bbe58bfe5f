// One download session: start communication, diagnostic session, upload
// request, optional baud-rate change, the transfer, then exit and stop.
#include "Engine.h"

namespace corvane::engine {
namespace {

using Frame = std::vector<std::uint8_t>;

const Frame kStartCommunication = {0x81, 0xEE, 0xF0, 0x81, 0xE0};
const Frame kStartDiagnostic = {0x80, 0xEE, 0xF0, 0x02, 0x10, 0x81, 0xF1};
const Frame kRequestUpload = {0x80, 0xEE, 0xF0, 0x0A, 0x35, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x99};
const Frame kTransitionBaudRate = {0x80, 0xEE, 0xF0, 0x03, 0x87, 0x02, 0x03, 0xED};
const Frame kTransferExit = {0x80, 0xEE, 0xF0, 0x01, 0x37, 0x96};
const Frame kStopCommunication = {0x80, 0xEE, 0xF0, 0x01, 0x82, 0xE1};
const std::uint8_t kTail[4] = {0x76, 0xFF, 0x76, 0xFF};

// Checks bytes 4 to 7 of the start answer and accepts the two middle bytes in either order; each
// caller asks for 8 bytes.
bool StartAnswerOk(const std::uint8_t* r) {
    return r[4] == 0xC1 && ((r[5] == 0xEA && r[6] == 0x8F) || (r[5] == 0x8F && r[6] == 0xEA)) && r[7] == 0x9B;
}

// Gives the identifier sent in the verify frame. Any rate not listed gives 1, 9600 included.
// Session calls it only for rates other than 9600, so 38400 yields 3 and 115200 yields 5.
int BaudIdentifier(int baud) {
    switch (baud) {
        case 19200: return 2;
        case 38400: return 3;
        case 57600: return 4;
        case 115200: return 5;
        default: return 1;
    }
}

}  // namespace

// Takes the frame by value and appends one byte, Checksum over all bytes already in it.
Frame Engine::WithChecksum(Frame frame) {
    frame.push_back(Checksum(frame.data(), frame.size()));
    return frame;
}

// Sends through whichever send-and-receive member is passed, asking for expected bytes. It
// succeeds only when that member returns 0 and the answer holds every byte of check from
// checkOffset on. All callers here compare from offset 4.
bool Engine::Exchange(const Frame& frame, std::size_t expected, const std::vector<std::uint8_t>& check,
                      std::size_t checkOffset, Primitive primitive) {
    std::uint8_t response[kResponseSize];
    std::size_t count = expected;
    if ((this->*primitive)(frame.data(), frame.size(), response, count) != 0) return false;
    return std::equal(check.begin(), check.end(), response + checkOffset);
}

int Engine::InitDownload() {
    log_.Log("in %s()\r\n", "InitDownload");
    bool started = false;
    // Up to three start requests. A logged wait of 1000 follows each failure, the third one
    // included.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        std::uint8_t response[kResponseSize];
        std::size_t count = 8;
        started = SendAndReceiveStart(kStartCommunication.data(), kStartCommunication.size(), response, count) == 0 &&
                  StartAnswerOk(response);
        if (!started) WaitLogged("InitDownload", 455, 1000);
    }
    if (!started) {
        log_.Log("%s(): error Start Communication Request\r\n", "InitDownload");
        return -1;
    }
    // The diagnostic session and the upload request follow only a good start answer. A failure at
    // any step returns -1 and sends no stop frame from here.
    if (!Exchange(kStartDiagnostic, 7, {0x50, 0x81, 0x31}, 4, &Engine::SendAndReceiveStart)) {
        log_.Log("%s(): error Start Diagnostic Service Request\r\n", "InitDownload");
        return -1;
    }
    if (!Exchange(kRequestUpload, 8, {0x75, 0x00, 0xFF, 0xD5}, 4, &Engine::SendAndReceiveStart)) {
        log_.Log("%s(): error Request Upload\r\n", "InitDownload");
        return -1;
    }
    // answered_ is set only after the whole start sequence succeeded; a failure leaves it as it
    // was.
    answered_ = true;
    return 0;
}

// Probes the port chosen in the host's settings at 9600 with parity on. True means the start
// answer passed StartAnswerOk; the stop exchange's result is ignored.
bool Engine::VuAnswers() {
    log_.Log("in %s()\r\n", "VuAnswers");
    SetPortName(host_.Choice().port);
    parityOn_ = true;
    OpenPort(9600);
    std::uint8_t response[kResponseSize];
    std::size_t count = 8;
    if (SendAndReceiveStart(kStartCommunication.data(), kStartCommunication.size(), response, count) != 0 ||
        !StartAnswerOk(response))
        return false;
    // Ended at once: the download starts its sessions afresh.
    Exchange(kStopCommunication, 6, {0xC2, 0x21}, 4, &Engine::SendAndReceiveStart);
    return true;
}

// The stop frame is tried only after the transfer exit was acknowledged. Each failure logs, waits
// 1000 and returns -1.
int Engine::CloseDownload() {
    log_.Log("in %s()\r\n", "CloseDownload");
    if (!Exchange(kTransferExit, 6, {0x77, 0xD6}, 4, &Engine::SendAndReceiveStart)) {
        log_.Log("%s(): error Request Transfer Exit\r\n", "CloseDownload");
        WaitLogged("CloseDownload", 539, 1000);
        return -1;
    }
    if (!Exchange(kStopCommunication, 6, {0xC2, 0x21}, 4, &Engine::SendAndReceiveStart)) {
        log_.Log("%s(): error Request Stop Communication\r\n", "CloseDownload");
        WaitLogged("CloseDownload", 557, 1000);
        return -1;
    }
    return 0;
}

// Sets the receive timeout to 1000 and exchanges the verify frame through SendAndReceive at the
// current rate. The port changes rate only later, through TransitionBaudRate and OpenPort in
// Session.
int Engine::ChangeBaudRate(int identifier) {
    receiveTimeout_ = 1000;
    Frame verify = WithChecksum({0x80, 0xEE, 0xF0, 0x04, 0x87, 0x01, 0x01, static_cast<std::uint8_t>(identifier)});
    return Exchange(verify, 7, {0xC7, 0x01, 0x28}, 4, &Engine::SendAndReceive) ? 0 : -1;
}

// Written without reading an answer; Session then waits and reopens the port at downloadBaud_.
void Engine::TransitionBaudRate() { WriteFrame(kTransitionBaudRate.data(), kTransitionBaudRate.size()); }

// Non-activity TREPs get a two-byte head before the session and kTail after it, unless the baud
// change failed. Activity TREPs 2, 22 and 32 get neither. kSessionNoBaudChange comes out as -2,
// the same value as a failed close.
int Engine::veyraGetTrap(int trep, int days) {
    const bool activities = trep == 2 || trep == 22 || trep == 32;
    if (!activities) {
        const std::uint8_t head[2] = {0x76, TrepByte(trep)};
        WriteToTrep(head, 2);
    }
    int result = Session(trep, days);
    if (!activities && result != kSessionNoBaudChange) WriteToTrep(kTail, 4);
    return result == kSessionNoBaudChange ? -2 : result;
}

// Returns 0 for a complete fetch and kTrepNegative when the VU refused. Other fetch errors give
// -1, a failed start -3, a failed verify kSessionNoBaudChange, and a failed close -2, whatever was
// fetched.
int Engine::Session(int trep, int days) {
    parityOn_ = true;
    progress_.trep = trep;
    progress_.day = 0;
    OpenPort(9600);
    Report(Progress::Phase::Connecting);
    log_.Log("Verbindung herstellen...baud=%d\r\n", downloadBaud_);
    // A stopped run still ends the session, so that the VU is free again.
    const auto close = [this] {
        // closing_ is raised only while the closing frames are exchanged, and lowered whatever
        // CloseDownload returns.
        closing_ = true;
        if (stopped_) {
            // Answers to the frames whose wait was cut short come late:
            // they must not pass for the answers to the closing frames.
            Wait(200);
            while (port_.ReadByte() >= 0) {
            }
        }
        const int closed = CloseDownload();
        closing_ = false;
        return closed;
    };
    if (InitDownload() != 0) {
        log_.Log("InitDownload(): Keine Verbindung zur VU!\r\n"
                 "Bitte ueberpruefen Sie, ob eine Kontroll- oder Werkstattkarte eingesteckt wurde!\r\n");
        // Stopped half-way through the start, the VU may wait for more.
        if (stopped_) close();
        return -3;
    }
    // Only rates other than 9600 are negotiated. The verify frame goes out at 9600, and the
    // transition frame follows only when the VU confirmed.
    if (downloadBaud_ != 9600) {
        if (ChangeBaudRate(BaudIdentifier(downloadBaud_)) != 0) {
            log_.Log("ChangeBaudRate(): keine Verbindung zur VU!\r\n"
                     "Bitte ueberpruefen Sie, ob eine Kontroll- oder Werkstattkarte eingesteckt wurde!\r\n");
            return kSessionNoBaudChange;
        }
        TransitionBaudRate();
    }
    // The port is reopened after the wait even at 9600, which resets the line and empties its
    // input queue.
    WaitLogged("veyraGetTrap", 481, 1000);
    OpenPort(downloadBaud_);
    Report(Progress::Phase::Fetching);

    int fetched;
    // Activity TREPs go through ActivityRequest with the day count. Every other TREP is one
    // request frame carrying TrepByte(trep) and a checksum.
    if (trep == 2 || trep == 22 || trep == 32) {
        fetched = ActivityRequest(trep, days);
    } else {
        Frame request = WithChecksum({0x80, 0xEE, 0xF0, 0x02, 0x36, TrepByte(trep)});
        fetched = GetTrep(request.data(), request.size(), trep);
    }

    int result;
    // kTrepNoData counts as complete for every TREP but 6. So TREP 3 with kTrepNoData gives 0,
    // while TREP 6 gives -1 even though the log still says complete.
    if (fetched == 0 || (fetched == kTrepNoData && trep != 6)) {
        log_.Log("Tech. Daten vollstaendig\r\n");
        result = 0;
    } else {
        if (fetched != kTrepNoData) log_.Log("Tech. Daten ->!! FEHLER !! err=%d\r\n", fetched);
        else log_.Log("Tech. Daten vollstaendig\r\n");
        result = fetched == kTrepNegative ? kTrepNegative : -1;
    }
    log_.Log("Verbindung schliessen...\r\n");
    Report(Progress::Phase::Closing);
    // The session is closed whether or not the fetch worked, and a failed close replaces even a 0
    // result with -2.
    if (close() != 0) {
        log_.Log("Der \"Communication Request\" konnte nicht gestoppt werden!\r\n");
        return -2;
    }
    if (result == 0) log_.Log("Alle Befehle sind ordnungsgemaess durchgelaufen!\r\n");
    return result;
}

}  // namespace corvane::engine
