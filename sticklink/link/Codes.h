#pragma once
// The numbers of the library's task states, task kinds and stick commands,
// and the names under which the debug log shows them.
#include <cstdint>

namespace sticklink {

enum ComState : std::int32_t {
    eStart = 0,
    eGetOuterData = 1,
    ePutOuterData = 2,
    eDecodeCmd = 3,
    eNextPackage = 4,
    eHeaderPackage = 5,
    eError = 6,
    eIdle = 7,
};

enum ComMode : std::int32_t {
    eDir = 0,
    eWrite = 1,
    eRead = 2,
    eDel = 3,
    eFormat = 4,
    ePrepareDL = 5,
    eSNR = 6,
    eLeds = 7,
    eFreq = 8,
    eSec = 9,
    eRc = 10,
};
inline constexpr int kModeCount = 11;

enum StickCmd : std::uint8_t {
    eFrameStart = 0,
    eFrameStop = 1,
    eTransChar = 2,
    eTransFrameStart = 3,
    eTransFrameStop = 4,
    eTransTransChar = 5,
    eCmdAckn = 6,
    eCmdNack = 7,
    eInitSwDownload = 8,
    eSwDownloadPackage = 9,
    eSystemReboot = 10,
    eWriteFileStart = 11,
    eWriteFileData = 12,
    eWritefileEnd = 13,
    eReadFileStart = 14,
    eReadFileData = 15,
    eReadfileEnd = 16,
    eReadDirEntry = 17,
    eDirEntryData = 18,
    eDelFile = 19,
    eFormatFlash = 20,
    ePrepareSwDownload = 21,
    eGetSerialNbr = 22,
    eLed = 23,
    eGetFreq = 24,
    eSetSec = 25,
    eRemoteControl = 26,
};

// "state = eStart", ..., "state = unknown (should not happen)".
const char* stateLogText(std::int32_t state);
// "ComTaskDirEntry", ...; nullptr for an unknown mode.
const char* taskName(std::int32_t mode);
// "eDir", ... as the result line names the mode; nullptr for an unknown mode.
const char* modeName(std::int32_t mode);
// "DecodedCmd = eCmdAckn", ..., "DecodedCmd = unknown (should not happen)".
const char* commandLogText(std::uint8_t command);

}  // namespace sticklink
