// Stick functions: each checks its arguments, runs its task and maps the
// outcome to its return code.
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "StickLink.h"
#include "calls/CallFrame.h"
#include "calls/SizeCheck.h"
#include "exports/Global.h"
#include "link/Text.h"
#include "platform/files/AtomicFile.h"

using namespace sticklink;

namespace {

using Bytes = std::span<const std::uint8_t>;

bool fitsLocalPath(const char* path) { return std::strlen(path) < kLocalPathSize; }

TaskOutcome runWithBytes(LinkState& s, std::int32_t mode, std::initializer_list<std::uint8_t> bytes) {
    return runTask(s, mode, Bytes(bytes.begin(), bytes.size()));
}

// Argument checks shared by the reads and writes of a local file: 0 or the
// code of the offending argument. Names and paths longer than their
// buffers are refused rather than cut, so no other file is ever touched.
int checkFileArguments(const char* flashName, const char* localFile) {
    if (!flashName || !fitsRequest(flashName)) return -1;
    if (!localFile || !fitsLocalPath(localFile)) return -2;
    return 0;
}

bool fitsReadCheck(const char* flashName) { return readCheckName(flashName).size() <= kCheckNameMax; }

bool readToFile(LinkState& s, const char* flashName, const char* localFile) {
    setFileTransfer(s, localFile);
    return runTask(s, eRead, textWithNul(flashName)).succeeded;
}

bool readToBuffer(LinkState& s, const char* flashName, char* buffer, unsigned capacity) {
    setBufferTransfer(s, buffer, capacity);
    return runTask(s, eRead, textWithNul(flashName)).succeeded;
}

// Runs read (0 or its error code) into a temporary file beside localFile and
// moves that into place only when read succeeded: a name the stick does not
// have, a broken transfer or a failed size check leave an existing file as
// it was, and no partial file behind. A link at localFile is written through.
int readIntoPlace(const char* localFile, const std::function<int(const char* path)>& read) {
    std::filesystem::path target;
    if (corvane::platform::FollowLinks(localFile, target) != 0) return -1;
    // Devices and pipes are written as they are; only files are replaced.
    std::error_code ec;
    const auto type = std::filesystem::status(target, ec).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        return read(localFile);
    }
    std::filesystem::path tmp;
    const int fd = corvane::platform::CreateTempBeside(target, tmp);
    if (fd < 0) return -1;  // as a local file that cannot be opened
    ::close(fd);
    if (!fitsLocalPath(tmp.c_str())) {
        ::unlink(tmp.c_str());
        return -2;
    }
    if (const int result = read(tmp.c_str()); result != 0) {
        ::unlink(tmp.c_str());
        return result;
    }
    return corvane::platform::MoveIntoPlace(tmp, target) == 0 ? 0 : -1;
}

bool writeFromFile(LinkState& s, const char* flashName, const char* localFile) {
    setFileTransfer(s, localFile);
    return runTask(s, eWrite, textWithNul(flashName)).succeeded;
}

}  // namespace

extern "C" {

int _getDirFromFlash(char** entries) {
    if (!entries) return -1;
    std::int32_t value = 0;
    if (!listDirectory(theLink(), entries, &value)) return -2;
    return statusCode(value);
}

int _readFileOnFlash(const char* flashName, const char* localFile) {
    if (const int bad = checkFileArguments(flashName, localFile)) return bad;
    if (!fitsReadCheck(flashName)) return -1;
    LinkState& s = theLink();
    return readIntoPlace(localFile, [&](const char* path) {
        return verifiedTransfer(s, "readFileOnFlash", readCheckName(flashName),
                                [&] { return readToFile(s, flashName, path); });
    });
}

int _readFileOnFlashToBuffer(const char* flashName, char* buffer, unsigned capacity) {
    if (!flashName || !fitsRequest(flashName) || !fitsReadCheck(flashName)) return -1;
    if (!buffer || capacity == 0) return -2;
    LinkState& s = theLink();
    return verifiedTransfer(s, "readFileOnFlashToBuffer", readCheckName(flashName),
                            [&] { return readToBuffer(s, flashName, buffer, capacity); });
}

int _readFileOnFlashFast(const char* flashName, const char* localFile) {
    if (const int bad = checkFileArguments(flashName, localFile)) return bad;
    return readIntoPlace(localFile,
                         [&](const char* path) { return readToFile(theLink(), flashName, path) ? 0 : -1; });
}

int _readFileOnFlashToBufferFast(const char* flashName, char* buffer, unsigned capacity) {
    if (!flashName || !fitsRequest(flashName)) return -1;
    if (!buffer || capacity == 0) return -2;
    return readToBuffer(theLink(), flashName, buffer, capacity) ? 0 : -1;
}

int _writeFileToFlash(const char* flashName, const char* localFile) {
    if (const int bad = checkFileArguments(flashName, localFile)) return bad;
    LinkState& s = theLink();
    return verifiedTransfer(s, "writeFileToFlash", flashName, [&] { return writeFromFile(s, flashName, localFile); });
}

int _writeFileToFlashFast(const char* flashName, const char* localFile) {
    if (const int bad = checkFileArguments(flashName, localFile)) return bad;
    return writeFromFile(theLink(), flashName, localFile) ? 0 : -1;
}

int _delFileOnFlash(const char* flashName) {
    if (!flashName || !fitsRequest(flashName)) return -1;
    return mappedResult(runTask(theLink(), eDel, textWithNul(flashName)), -2);
}

int _formatFfs(void) { return mappedResult(runTask(theLink(), eFormat, std::nullopt), -1); }

int _initSwDownLoad(void) { return mappedResult(runTask(theLink(), ePrepareDL, std::nullopt), -1); }

int _getSerialNumber(char* out) {
    if (!out) return -1;
    LinkState& s = theLink();
    const TaskOutcome outcome = runTask(s, eSNR, std::nullopt);  // the task sends the adapter text
    // "Stick-ID: " and at most 18 characters: the 29 bytes the caller provides.
    copyText(out, 29, s.stickIdText);
    return mappedResult(outcome, -1);
}

int _setLeds(int leds) {
    return mappedResult(runWithBytes(theLink(), eLeds, {static_cast<std::uint8_t>(leds)}), -1);
}

int _getFreq(unsigned* out) {
    if (!out) return -1;
    LinkState& s = theLink();
    const TaskOutcome outcome = runTask(s, eFreq, std::nullopt);
    *out = s.frequency;
    return mappedResult(outcome, -1);
}

int _openSecure(void) { return mappedResult(runWithBytes(theLink(), eSec, {1}), -1); }

int _closeSecure(void) { return mappedResult(runWithBytes(theLink(), eSec, {0}), -1); }

int _triggerKey(int key) {
    LinkState& s = theLink();
    const TaskOutcome outcome = runWithBytes(s, eRc, {'K', static_cast<std::uint8_t>(key)});
    if (!outcome.succeeded) {
        s.remoteStatus = -1;
        return -1;
    }
    s.remoteStatus = outcome.value == 0 ? 1 : -1;
    return statusCode(outcome.value);
}

int _getRemoteStatus(void) {
    LinkState& s = theLink();
    if (s.remoteStatus == -1) {
        // The failed key trigger is reported once, without asking the stick.
        s.remoteStatus = 0;
        return -1;
    }
    const TaskOutcome outcome = runWithBytes(s, eRc, {'S'});
    if (!outcome.succeeded) return s.remoteStatus;
    if (s.remoteStatus == 1 && outcome.value == 0) {
        s.remoteStatus = 0;
        return 2;
    }
    s.remoteStatus = outcome.value;
    return outcome.value;
}

int _triggerReset(void) { return mappedResult(runWithBytes(theLink(), eRc, {'R'}), -1); }

int _forceDlBaudrate(int code) {
    return mappedResult(runWithBytes(theLink(), eRc, {'B', static_cast<std::uint8_t>(code)}), -1);
}

}  // extern "C"
