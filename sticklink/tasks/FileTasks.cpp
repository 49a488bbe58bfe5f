// Writing a local file to the flash and reading a flash file, in blocks.
#include <algorithm>
#include <array>
#include <cstdio>

#include "link/DebugLog.h"
#include "tasks/Tasks.h"
#include "transport/Transport.h"

namespace sticklink {
namespace {

// Nulls the pointer, so a second call, as from failed after the task already closed the file, does
// nothing.
void closeFile(std::FILE*& file) {
    if (file) std::fclose(file);
    file = nullptr;
}

void cannotOpen(LinkState& s) {
    logFormat(s, "Konnte die Datei: %s nicht öffnen!", s.localPath);
    s.state = eError;
}

// A local file that cannot take or give its bytes fails the task: going on
// would report a short copy as a good transfer.
void cannotTransfer(LinkState& s, const char* verb) {
    logFormat(s, "Konnte die Datei: %s nicht %s!", s.localPath, verb);
    s.state = eError;
}

}  // namespace

// The local file is opened before anything is sent, so a file that cannot be opened fails the task
// without touching the stick.
void WriteTask::start(LinkState& s) const {
    s.task.writeSource = std::fopen(s.localPath, "rb");
    if (!s.task.writeSource) return cannotOpen(s);
    // Reset for each transfer; totalBytes then counts the bytes sent in data frames.
    s.task.writeEnd = false;
    s.totalBytes = 0;
    writeCmdData(s, eWriteFileStart, s.payload.view());
    s.state = ePutOuterData;
}

// A result of -1 ends the task in error; any other time-out sends a NACK and, unless that failed,
// calls recover.
void WriteTask::timedOut(LinkState& s, int result) const {
    if (result == -1) {
        s.state = eError;
        return;
    }
    sendNack(s);
    if (s.state != eError) recover(s);
}

void WriteTask::decode(LinkState& s) const {
    if (extractData(s) != 0) return badFrame(s);
    logCommand(s);
    switch (receivedCommand(s)) {
        case eCmdAckn: {
            progressed(s);
            // The status is the last four payload bytes, big-endian; a shorter payload counts as
            // -1 and so ends the write.
            const std::int32_t status = s.payload.length >= 4
                ? static_cast<std::int32_t>(readBigEndian32(s.payload.bytes.data() + s.payload.length - 4))
                : -1;
            // Any non-zero status, such as kStatusBadName for the start, ends the write: the file
            // is closed and the task goes idle with the status still in the payload.
            if (status != 0) s.task.writeEnd = true;
            // writeEnd is also set once the end frame is sent, so the acknowledge of that end
            // frame closes the file.
            if (s.task.writeEnd) {
                closeFile(s.task.writeSource);
                s.state = eIdle;
                return;
            }
            std::array<std::uint8_t, kDataBlockSize> block;
            const std::size_t n = std::fread(block.data(), 1, block.size(), s.task.writeSource);
            if (n > 0) {
                s.totalBytes += static_cast<std::int32_t>(n);
                writeCmdData(s, eWriteFileData, {block.data(), n});
            } else {
                // At end of file the end frame is sent; an empty file sends it right after the
                // start is acknowledged.
                if (std::ferror(s.task.writeSource)) return cannotTransfer(s, "lesen");
                writeCmdData(s, eWritefileEnd, {});
                s.task.writeEnd = true;
            }
            s.state = ePutOuterData;
            return;
        }
        case eCmdNack:
            return resend(s);
        default:
            return sendNack(s);
    }
}

void WriteTask::failed(LinkState& s) const { closeFile(s.task.writeSource); }

void ReadTask::start(LinkState& s) const {
    if (s.fileMode) {
        s.task.readTarget = std::fopen(s.localPath, "wb");
        if (!s.task.readTarget) return cannotOpen(s);
    } else {
        // Without a file the data goes to the caller's buffer, which must exist and have room.
        s.callerLength = 0;
        if (!s.callerBuffer || s.callerCapacity == 0) {
            logLine(s, "bekomme keinen Zugriff auf den Buffer!");
            s.state = eError;
            return;
        }
    }
    s.task.readEnd = false;
    s.totalBytes = 0;
    writeCmdData(s, eReadFileStart, s.payload.view());
    logLine(s, reinterpret_cast<const char*>(s.payload.bytes.data()));
    s.state = ePutOuterData;
}

void ReadTask::put(LinkState& s) const {
    putOuterData(s);
    // No answer follows the acknowledge of the end answer, so the task finishes here instead of
    // waiting.
    if (s.task.readEnd) {
        s.state = eIdle;  // the last acknowledge needs no answer
        return;
    }
    // Restarts the read timer so each block gets a fresh time-out.
    s.transport.restart[eRead] = true;
    s.state = eGetOuterData;
}

void ReadTask::timedOut(LinkState& s, int result) const {
    // A result of -2 sends a NACK; other time-outs resend the last frame.
    if (result == -2)
        sendNack(s);
    else
        resend(s);
    if (s.state != eError) recover(s);
}

void ReadTask::decode(LinkState& s) const {
    if (extractData(s) != 0) return badFrame(s);
    logCommand(s);
    switch (receivedCommand(s)) {
        case eReadFileData: {
            progressed(s);
            const auto data = s.payload.view();
            if (s.fileMode) {
                if (std::fwrite(data.data(), 1, data.size(), s.task.readTarget) != data.size())
                    return cannotTransfer(s, "schreiben");
            } else {
                // Bytes beyond the caller's capacity are dropped, but totalBytes still counts
                // them: a capacity of 1500 and a 2048-byte file end with callerLength 1500 and
                // totalBytes 2048.
                const auto room = s.callerCapacity - static_cast<std::uint32_t>(s.callerLength);
                const auto n = std::min<std::size_t>(room, data.size());
                std::copy_n(data.begin(), n, s.callerBuffer + s.callerLength);
                s.callerLength += static_cast<std::int32_t>(n);
            }
            s.totalBytes += static_cast<std::int32_t>(data.size());
            writeCmdData(s, eCmdAckn, {});
            break;
        }
        case eReadfileEnd:
            progressed(s);
            s.task.readEnd = true;
            // fclose reports write errors held back until now, so a failed close fails the task;
            // the pointer is cleared first so failed does not close the file again.
            if (s.fileMode && s.task.readTarget) {
                const bool written = std::fclose(s.task.readTarget) == 0;
                s.task.readTarget = nullptr;
                if (!written) return cannotTransfer(s, "schreiben");
            }
            writeCmdData(s, eCmdAckn, {});
            break;
        // A plain acknowledge is answered with one too, which keeps the exchange going.
        case eCmdAckn:
            progressed(s);
            writeCmdData(s, eCmdAckn, {});
            break;
        case eCmdNack:
            return resend(s);
        default:
            return sendNack(s);
    }
    s.state = ePutOuterData;
}

// Closes a partly written target when the task fails; closeFile ignores a null target.
void ReadTask::failed(LinkState& s) const { closeFile(s.task.readTarget); }

}  // namespace sticklink
