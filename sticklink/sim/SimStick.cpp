/*
 * Plays the stick side of the link. Bytes from SimHandle::Write go through a FrameDecoder, and
 * each complete frame is checked and passed to a per-command handler. The answer is then framed,
 * stuffed and handed to the Send callback. The fault for each frame is looked up by a running
 * frame count and can suppress, replace, corrupt, cut or delay the answer. The last answer is kept
 * so a host NACK repeats it. Write and read transfers keep their state between frames: the open
 * write name with its bytes, and a copy of the file being read with the next block's position.
 */
#include "sim/SimStick.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "link/Codes.h"

namespace sticklink::sim {
namespace {

// Takes the bytes up to the first NUL, or all of them when there is none.
std::string nameIn(std::span<const std::uint8_t> payload) {
    const auto nul = std::find(payload.begin(), payload.end(), 0);
    return std::string(payload.begin(), nul);
}

// Four bytes, big-endian; for example status 2 gives 00 00 00 02.
SimStick::Bytes statusBytes(std::uint32_t status) {
    SimStick::Bytes bytes(4);
    writeBigEndian32(status, bytes.data());
    return bytes;
}

}  // namespace

SimStick::SimStick(int device, std::string id, std::uint32_t frequency, SimFlash flash, const SimFaults& faults,
                   SimTrace& trace, const std::function<std::uint64_t()>& now)
    : device_(device), id_(std::move(id)), frequency_(frequency), flash_(std::move(flash)), faults_(faults),
      trace_(trace), now_(now) {}

void SimStick::event(const char* what, const std::string& detail) {
    trace_.Event(now_(), "stick %d %s%s%s", device_, what, detail.empty() ? "" : " ", detail.c_str());
}

void SimStick::Receive(std::span<const std::uint8_t> bytes, const Send& send) {
    for (std::uint8_t c : bytes)
        if (decoder_.Feed(c)) {
            // An empty frame gets no answer, but the decoder is still cleared so the next byte
            // starts a new frame.
            if (decoder_.length() > 0) onFrame(send);
            decoder_.Clear();
        }
}

void SimStick::onFrame(const Send& send) {
    // Frames are counted from 1 before the fault is looked up, so silent or NACKed frames still
    // use up their number.
    const FrameFault fault = faults_.forFrame(++framesReceived_);
    if (fault.silent) return;
    // A forced NACK is not stored as lastAnswer_, so a later host NACK repeats the answer from
    // before it.
    if (fault.nack) return transmit({eCmdNack, {}}, fault, send);
    const auto frame = decoder_.bytes();
    const FrameCheck check = checkFrame(frame);
    if (check.verdict != FrameCheck::Verdict::Ok) return transmit({eCmdNack, {}}, fault, send);
    const std::uint8_t command = frame[0];
    // A host NACK repeats the previous answer's content with this frame's transport faults
    // applied; with no previous answer nothing is sent.
    if (command == eCmdNack) {
        if (lastAnswer_) transmit(*lastAnswer_, fault, send);
        return;
    }
    // The payload starts after the command byte and the two length bytes; check.length is the
    // length the frame declares.
    std::optional<Answer> answer = handle(command, frame.subspan(3, check.length));
    // No answer, as for a plain acknowledge outside a read, leaves lastAnswer_ unchanged.
    if (!answer) return;
    // Content faults make the stick's own answer, repeated as such on a NACK.
    if (fault.status && (answer->command == eCmdAckn || answer->command == eReadfileEnd))
        answer->payload = statusBytes(*fault.status);
    if (fault.payload) answer->payload = *fault.payload;
    lastAnswer_ = answer;
    transmit(*answer, fault, send);
}

SimStick::Answer SimStick::acknowledge(std::uint32_t status) const { return {eCmdAckn, statusBytes(status)}; }

// Needs readData_ set. Each call sends up to kStickBlockSize bytes: a 2500-byte file gives blocks
// of 1024, 1024 and 452, then the end answer with status OK, which also closes the read. An empty
// file goes straight to the end answer.
SimStick::Answer SimStick::nextReadBlock() {
    const Bytes& data = *readData_;
    if (readPos_ < data.size()) {
        const std::size_t n = std::min(kStickBlockSize, data.size() - readPos_);
        Answer block{eReadFileData, Bytes(data.begin() + static_cast<std::ptrdiff_t>(readPos_),
                                          data.begin() + static_cast<std::ptrdiff_t>(readPos_ + n))};
        readPos_ += n;
        return block;
    }
    readData_.reset();
    return {eReadfileEnd, statusBytes(kStatusOk)};
}

std::optional<SimStick::Answer> SimStick::handle(std::uint8_t command, std::span<const std::uint8_t> payload) {
    switch (command) {
        case eCmdAckn:
            // The host confirms a read block; other acknowledges need no answer.
            if (readData_) return nextReadBlock();
            return std::nullopt;
        case eReadDirEntry:
            if (payload.empty()) return Answer{eCmdNack, {}};
            {
                // The index is a single payload byte, so only slots 0 to 255 can be requested.
                const std::string text = flash_.EntryText(payload[0]);
                return Answer{eDirEntryData, Bytes(text.begin(), text.end())};
            }
        case eWriteFileStart: {
            const std::string name = nameIn(payload);
            if (!SimFlash::ValidName(name)) return acknowledge(kStatusBadName);
            // A new start drops any write still open, together with the bytes collected for it.
            writeName_ = name;
            writeData_.clear();
            return acknowledge(kStatusOk);
        }
        case eWriteFileData:
            if (!writeName_) return acknowledge(kStatusNoOpenFile);
            writeData_.insert(writeData_.end(), payload.begin(), payload.end());
            return acknowledge(kStatusOk);
        case eWritefileEnd: {
            if (!writeName_) return acknowledge(kStatusNoOpenFile);
            // The size is taken before the data is moved into the flash.
            const std::size_t size = writeData_.size();
            const StickStatus status = flash_.Store(*writeName_, std::move(writeData_));
            if (status == kStatusOk) event("stored", *writeName_ + " " + std::to_string(size));
            writeName_.reset();
            // Clearing after the move leaves a defined empty buffer; the open name is dropped
            // whatever Store answered.
            writeData_.clear();
            return acknowledge(status);
        }
        case eReadFileStart: {
            // A backslash starts options of the request; the file is the part before it.
            std::string name = nameIn(payload);
            name = name.substr(0, name.find('\\'));
            const Bytes* data = flash_.Find(name);
            if (!data) {
                // A failed lookup also ends any read still in progress.
                readData_.reset();
                return Answer{eReadfileEnd, statusBytes(kStatusNotFound)};
            }
            // The file is copied, so a later store, delete or format does not change the blocks of
            // this read.
            readData_ = *data;
            readPos_ = 0;
            return nextReadBlock();
        }
        case eDelFile: {
            const std::string name = nameIn(payload);
            const StickStatus status = flash_.Remove(name);
            if (status == kStatusOk) event("deleted", name);
            return acknowledge(status);
        }
        case eFormatFlash:
            event("format");
            return acknowledge(flash_.Format());
        case ePrepareSwDownload:
            event("prepare");
            return acknowledge(kStatusOk);
        case eGetSerialNbr:
            event("adapter", nameIn(payload));
            return Answer{eGetSerialNbr, Bytes(id_.begin(), id_.end())};
        case eLed:
            if (payload.empty()) return acknowledge(kStatusUnknownRequest);
            leds_ = payload[0];
            event("leds", std::to_string(leds_));
            return acknowledge(kStatusOk);
        case eGetFreq:
            return Answer{eGetFreq, statusBytes(frequency_)};
        case eSetSec:
            if (payload.empty()) return acknowledge(kStatusUnknownRequest);
            secure_ = payload[0] != 0;
            event("secure", secure_ ? "1" : "0");
            return acknowledge(kStatusOk);
        case eRemoteControl:
            if (payload.empty()) return acknowledge(kStatusUnknownRequest);
            switch (payload[0]) {
                case 'K':
                    if (payload.size() < 2) return acknowledge(kStatusUnknownRequest);
                    keys_.push_back(payload[1]);
                    event("key", std::to_string(payload[1]));
                    return acknowledge(kStatusOk);
                case 'S': {
                    // The number of keys still waiting; each query handles one.
                    const auto waiting = static_cast<std::uint32_t>(keys_.size());
                    // Example: three waiting keys give the answer 3 and leave two; with none the
                    // answer is 0, the same value as kStatusOk.
                    if (!keys_.empty()) keys_.pop_front();
                    return acknowledge(waiting);
                }
                case 'R':
                    keys_.clear();
                    event("reset");
                    return acknowledge(kStatusOk);
                case 'B':
                    if (payload.size() < 2) return acknowledge(kStatusUnknownRequest);
                    baudCode_ = payload[1];
                    event("baudcode", std::to_string(baudCode_));
                    return acknowledge(kStatusOk);
                default:
                    return acknowledge(kStatusUnknownRequest);
            }
        default:
            // Unknown commands get a NACK, which is also stored as the last answer.
            return Answer{eCmdNack, {}};
    }
}

// Faults are applied in a fixed order: command override and CRC flip on the frame, then the false
// length, then stuffing, and last the wire replacements. Cutting runs after noise or empty, so it
// halves those too; for example the three noise bytes become one.
void SimStick::transmit(const Answer& answer, const FrameFault& fault, const Send& send) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    // Payloads longer than kMaxPayload are cut to fit the frame.
    const std::size_t payloadSize = std::min(answer.payload.size(), kMaxPayload);
    const std::size_t n =
        buildCommandFrame(fault.command.value_or(answer.command), {answer.payload.data(), payloadSize}, frame);
    if (fault.crc) frame[n - 1] ^= 0xFF;
    if (fault.tooShort) {
        // Claims ten bytes more than the frame holds, written big-endian into the two length
        // bytes.
        const std::size_t claimed = payloadSize + 10;
        frame[1] = static_cast<std::uint8_t>(claimed >> 8);
        frame[2] = static_cast<std::uint8_t>(claimed);
    }
    // The buffer is sized 2n+2, then trimmed to the length that stuffFrame returns.
    Bytes wire(2 * n + 2);
    wire.resize(stuffFrame({frame.data(), n}, wire.data()));
    if (fault.empty) wire = {kWireStart, kWireStop};
    if (fault.noise) wire = {0x55, 0xAA, 0x55};
    if (fault.partial) wire.resize(wire.size() / 2);
    send(wire, fault.delayMs);
}

}  // namespace sticklink::sim
