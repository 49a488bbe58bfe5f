// The serial line: port opens, byte-wise frames, receive with an idle
// time-out, the three send-and-receive primitives and TREP reception.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Engine.h"

namespace corvane::engine {

// Both log_ and sink_ are bound to the same sink. Only the first three bytes of vuName_ are set
// here, so a name exists before any identification is read.
Engine::Engine(SerialPort& port, platform::Clock& clock, LogSink& sink, EngineHost& host)
    : port_(port), clock_(clock), log_(sink), sink_(sink), host_(host) {
    std::memcpy(vuName_.data(), "---", 3);
}

// Adds the bytes and keeps the low eight bits through the narrowing cast. For example, 80 EE F0 02
// sums to 0x260, and the checksum is 0x60.
std::uint8_t Engine::Checksum(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

// Picks the highest listed rate that is not above baud. For example, 50000 gives 38400, and
// anything below 19200 gives 9600.
int Engine::ReduceBaud(int baud) {
    for (int rate : {115200, 57600, 38400, 19200})
        if (baud >= rate) return rate;
    return 9600;
}

// Any value outside the enum gives the empty string.
const char* PhaseName(Progress::Phase phase) {
    switch (phase) {
        case Progress::Phase::Probing: return "probing";
        case Progress::Phase::Connecting: return "connecting";
        case Progress::Phase::Fetching: return "fetching";
        case Progress::Phase::Closing: return "closing";
        case Progress::Phase::Filing: return "filing";
    }
    return "";
}

// The stop latches: once the host asks, it stays set and the log line is written only once. While
// closing_ is set this returns false, so the closing steps still run after a stop.
bool Engine::Stopping() {
    if (!stopped_ && host_.StopRequested()) {
        stopped_ = true;
        log_.Log("Abbruch angefordert\r\n");
    }
    return stopped_ && !closing_;
}

// Only the phase changes here; the counters in progress_ are shared with WriteToTrep and OpenPort.
void Engine::Report(Progress::Phase phase) {
    progress_.phase = phase;
    host_.ShowProgress(progress_);
}

// Stores the rate in progress_ before opening. Even parity is used only while parityOn_ is set,
// and the port's result is passed back unchanged.
int Engine::OpenPort(int baud) {
    progress_.baud = baud;
    return port_.Open(devicePath_, baud, parityOn_ ? Parity::Even : Parity::None);
}

void Engine::WriteFrame(const std::uint8_t* frame, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) port_.WriteByte(frame[i]);
}

// Once a stop is pending the sleep is skipped, so pauses end at once.
void Engine::Wait(std::uint32_t milliseconds) {
    if (!Stopping()) clock_.Sleep(milliseconds);
}

// The routine name and the site number only go into the log.
void Engine::WaitLogged(const char* routine, int line, std::uint32_t milliseconds) {
    log_.Log("%s(line=%d): Sleep(%d)\r\n", routine, line, static_cast<int>(milliseconds));
    Wait(milliseconds);
}

// The idle time runs from the last byte received, not from the call, so a slow but steady stream
// is never cut off. It returns 0 once count bytes came, and -1 on idle time-out or stop; received
// holds the count so far either way. A null buffer counts and discards bytes, which is how partial
// answers are drained.
int Engine::Receive(std::uint8_t* buffer, std::size_t count, std::size_t& received) {
    received = 0;
    const std::uint64_t idle = std::max(receiveTimeout_, kMinReceiveTimeout);
    std::uint64_t last = clock_.TickCount();
    while (received < count) {
        int byte = port_.ReadByte();
        if (byte >= 0) {
            if (buffer) buffer[received] = static_cast<std::uint8_t>(byte);
            ++received;
            last = clock_.TickCount();
            continue;
        }
        const std::uint64_t quiet = clock_.TickCount() - last;
        if (quiet >= idle || Stopping()) return -1;
        // Waits on the line for the rest of the idle time, in slices short
        // enough that a stop request is seen at once.
        const auto slice = static_cast<std::uint32_t>(std::min<std::uint64_t>(idle - quiet, kStopCheckInterval));
        clock_.WaitFor(slice, [this](int realMilliseconds) { return port_.WaitReadable(realMilliseconds); });
    }
    return 0;
}

// Matches the three header bytes one at a time before reading the rest. With a count below three,
// only that many header bytes are checked. For example, 80 F0 80 F0 EE fails at the third byte,
// drops two bytes, keeps the new 80 and then matches F0 EE.
int Engine::ReceiveAnswer(std::uint8_t* buffer, std::size_t count, std::size_t& received) {
    static constexpr std::uint8_t kHead[] = {0x80, 0xF0, 0xEE};
    const std::size_t head = std::min(count, sizeof kHead);
    std::size_t dropped = 0;
    received = 0;
    while (received < head) {
        std::size_t got = 0;
        if (Receive(buffer + received, 1, got) != 0) break;
        if (buffer[received] == kHead[received]) {
            ++received;
            continue;
        }
        // Noise on the line or the rest of an earlier answer: what came so
        // far is dropped, and a 80 may already start the answer.
        const bool start = buffer[received] == kHead[0];
        // For example, a mismatch of 05 at received 1 adds 2 to dropped and restarts at 0.
        dropped += received + 1 - (start ? 1 : 0);
        received = start ? 1 : 0;
        buffer[0] = kHead[0];
    }
    if (dropped) log_.Log("%d Byte(s) vor der Antwort verworfen\r\n", static_cast<int>(dropped));
    // On failure, received says how many header bytes matched, and callers treat 0 as silence.
    if (received < head) return -1;
    std::size_t rest = 0;
    const int result = Receive(buffer + received, count - received, rest);
    received += rest;
    return result;
}

// Each attempt pauses 50 ms, sends the frame, clears the whole response and reads up to want
// bytes. So response must hold kResponseSize bytes, and expected becomes the count actually
// received. Silence either ends the call or tries again, depending on retryOnSilence. A partial
// answer may be drained with a 1 s idle time so that it does not open the next attempt's answer.
// The drain leaves receiveTimeout_ at 1000.
int Engine::SendAndReceiveAttempts(const char* name, int waitSite, int attempts, bool retryOnSilence, bool drainPartial,
                                   const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                                   std::size_t& expected) {
    const std::size_t want = std::min(expected, kResponseSize);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        WaitLogged(name, waitSite, 50);
        WriteFrame(frame, length);
        log_.Log("Downloadbefehl gesendet\r\n");
        std::memset(response, 0, kResponseSize);
        std::size_t received = 0;
        if (ReceiveAnswer(response, want, received) == 0) {
            expected = received;
            return 0;
        }
        if (received == 0) {
            log_.Log("keine Antwort\r\n");
            if (!retryOnSilence) return -1;
        } else if (drainPartial) {
            receiveTimeout_ = 1000;
            std::size_t drained = 0;
            Receive(nullptr, kResponseSize, drained);
        }
    }
    return -1;
}

int Engine::SendAndReceive(const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                           std::size_t& expected) {
    // Two attempts, retried on silence, with partial answers drained.
    return SendAndReceiveAttempts("SendAndReceive", 101, 2, true, true, frame, length, response, expected);
}

int Engine::SendAndReceiveForActivities(const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                                        std::size_t& expected) {
    // A single attempt with no drain.
    return SendAndReceiveAttempts("SendAndReceiveForActivities", 102, 1, false, false, frame, length, response, expected);
}

int Engine::SendAndReceiveStart(const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                                std::size_t& expected) {
    // Two attempts, but silence ends the call at once; partial answers are drained.
    return SendAndReceiveAttempts("SendAndReceiveStart", 103, 2, false, true, frame, length, response, expected);
}

// Sends the request, reads the four-byte header whose last byte is the length l, then l+1 more
// bytes, and checks the checksum over header and body. A short answer is either a 7F answer with
// its code in buf[6], or a wait for a new header. A long answer is filed; l of 255 means more
// segments follow, each one acknowledged with a counter.
int Engine::GetTrep(const std::uint8_t* request, std::size_t length, int trep) {
    log_.Log("%s(%d): ", "GetTrep", trep);
    lastNegative_ = 0;
    for (std::size_t i = 0; i < length; ++i) log_.Log("%02X ", request[i]);
    log_.Log("\r\n");

    // TREPs 2, 22 and 32 get the single-try primitive.
    const bool activities = trep == 2 || trep == 22 || trep == 32;
    auto primitive = activities ? &Engine::SendAndReceiveForActivities : &Engine::SendAndReceive;
    const char* primitiveName = activities ? "SendAndReceiveForActivities" : "SendAndReceive";
    std::uint8_t buf[kResponseSize];

    auto send = [&](const std::uint8_t* frame, std::size_t frameLength) {
        receiveTimeout_ = 5000;
        std::size_t expected = 4;
        if ((this->*primitive)(frame, frameLength, buf, expected) == 0) return true;
        log_.Log("%s(): error %s\r\n", "GetTrep", primitiveName);
        return false;
    };
    if (!send(request, length)) return kTrepSendFailed;

    bool subMessages = false;
    unsigned ackCounter = 1;
    for (;;) {
        // For example, l of 10 reads 11 bytes into buf[4..14], sums buf[0..13] and compares the
        // sum with buf[14].
        const std::size_t l = buf[3];
        receiveTimeout_ = 1000;
        log_.Log("Angefordert: %i\r\n", static_cast<int>(l + 1));
        std::size_t received = 0;
        int err = Receive(buf + 4, l + 1, received) == 0 ? 0 : -2;
        log_.Log("Empfangen: %i err=%d\r\n", static_cast<int>(l + 1), err);
        if (err != 0) {
            log_.Log("%s(): error Receive\r\n", "GetTrep");
            return kTrepBodyIncomplete;
        }
        const std::uint8_t cs = Checksum(buf, l + 4);
        if (cs != buf[l + 4]) {
            log_.Log("CS error: %02X!=%02X\r\n", cs, buf[l + 4]);
            return kTrepChecksum;
        }

        // A short answer that is not 7F, and a 7F answer with code 78, both lead to waiting for a
        // new header. Codes 31 and FA give kTrepNoData, and any other code gives kTrepNegative.
        // lastNegative_ keeps the code for ProbeGeneration.
        if (l <= 3) {
            if (buf[4] == 0x7F) {
                log_.HexDump(0, buf, l + 4);
                lastNegative_ = buf[6];
                if (buf[6] == 0x31 || buf[6] == 0xFA) {
                    log_.Log("buf[6] chk error: -3\r\n");
                    return kTrepNoData;
                }
                if (buf[6] != 0x78) {
                    log_.Log("buf[6] chk error: -4\r\n");
                    return kTrepNegative;
                }
            }
            // Response pending: the next header may take long (a card download).
            receiveTimeout_ = trep == 6 ? 120000 : 5000;
            std::memset(buf, 0, sizeof buf);
            log_.Log("vor 20Min warten\r\n");
            if (ReceiveAnswer(buf, 4, received) != 0) {
                // For TREP 12, a missing follow-up header counts as success.
                if (trep == 12) return kTrepOk;
                log_.Log("receive error -16\r\n");
                return kTrepSilence;
            }
            continue;
        }

        // The last message is filed without its leading bytes. For example, l of 100 files 98
        // bytes from buf+6; after segments it would file 96 bytes from buf+8.
        if (l < 255) {
            const std::size_t offset = subMessages ? 8 : 6;
            const std::size_t count = subMessages ? l - 4 : l - 2;
            WriteToTrep(buf + offset, count);
            return kTrepOk;
        }
        WriteToTrep(buf + 8, 251);
        subMessages = true;
        // The counter starts at 1, so the first acknowledgement carries 00 02, high byte first,
        // with the checksum of the first eight bytes last.
        ++ackCounter;
        std::uint8_t ack[9] = {0x80, 0xEE, 0xF0, 0x04, 0x83, 0x76, static_cast<std::uint8_t>(ackCounter >> 8),
                               static_cast<std::uint8_t>(ackCounter & 0xFF), 0};
        ack[8] = Checksum(ack, 8);
        if (!send(ack, sizeof ack)) return kTrepSendFailed;
    }
}

// Bytes are counted into the progress even when there is no file or the write fails. Only the
// first error is kept; it is errno when a file is open and errno is set, and EIO otherwise.
bool Engine::WriteToTrep(const std::uint8_t* bytes, std::size_t count) {
    const bool written = trepFile_ && std::fwrite(bytes, 1, count, trepFile_) == count;
    if (!written && trepWriteError_ == 0) trepWriteError_ = trepFile_ && errno ? errno : EIO;
    progress_.bytes += count;
    Report(progress_.phase);
    return written;
}

}  // namespace corvane::engine
