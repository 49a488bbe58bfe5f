/*
 * Maps task state, task mode and stick command numbers to the texts the debug log and result lines
 * show. Each lookup indexes a fixed table in enum order. A new enum value therefore needs its text
 * added at the same position. Numbers outside a table get a fallback text or nullptr instead of an
 * index past its end.
 */
#include "link/Codes.h"

#include <array>

namespace sticklink {

const char* stateLogText(std::int32_t state) {
    static constexpr std::array<const char*, 8> kTexts = {
        "state = eStart",       "state = eGetOuterData", "state = ePutOuterData", "state = eDecodeCmd",
        "state = eNextPackage", "state = eHeaderPackage", "state = eError",       "state = eIdle"};
    // state is signed, so negatives are checked separately; for example, -1 and 8 both give the
    // unknown text.
    if (state < 0 || state >= static_cast<std::int32_t>(kTexts.size())) return "state = unknown (should not happen)";
    return kTexts[static_cast<std::size_t>(state)];
}

const char* taskName(std::int32_t mode) {
    static constexpr std::array<const char*, kModeCount> kNames = {
        "ComTaskDirEntry",     "ComTaskWriteFile", "ComTaskReadFile",     "ComTaskDelFile",
        "ComTaskFormatFfs",    "ComTaskPrepareSwDownload", "ComTaskGetSerialNbr", "ComTaskSetLeds",
        "ComTaskGetFreq",      "ComTaskSetSec",    "ComTaskRemoteControl"};
    // The table has kModeCount entries, so modes 0 to 10 have a name; callers must handle nullptr
    // for any other value.
    if (mode < 0 || mode >= kModeCount) return nullptr;
    return kNames[static_cast<std::size_t>(mode)];
}

const char* modeName(std::int32_t mode) {
    static constexpr std::array<const char*, kModeCount> kNames = {
        "eDir", "eWrite", "eRead", "eDel", "eFormat", "ePrepareDL", "eSNR", "eLeds", "eFreq", "eSec", "eRc"};
    // Same bounds as taskName, so a mode has a name in both tables or in neither.
    if (mode < 0 || mode >= kModeCount) return nullptr;
    return kNames[static_cast<std::size_t>(mode)];
}

const char* commandLogText(std::uint8_t command) {
    // eRemoteControl has no name of its own in the log.
    static constexpr std::array<const char*, 26> kTexts = {
        "DecodedCmd = eFrameStart",        "DecodedCmd = eFrameStop",
        "DecodedCmd = eTransChar",         "DecodedCmd = eTransFrameStart",
        "DecodedCmd = eTransFrameStop",    "DecodedCmd = eTransTransChar",
        "DecodedCmd = eCmdAckn",           "DecodedCmd = eCmdNack",
        "DecodedCmd = eInitSwDownload",    "DecodedCmd = eSwDownloadPackage",
        "DecodedCmd = eSystemReboot",      "DecodedCmd = eWriteFileStart",
        "DecodedCmd = eWriteFileData",     "DecodedCmd = eWritefileEnd",
        "DecodedCmd = eReadFileStart",     "DecodedCmd = eReadFileData",
        "DecodedCmd = eReadfileEnd",       "DecodedCmd = eReadDirEntry",
        "DecodedCmd = eDirEntryData",      "DecodedCmd = eDelFile",
        "DecodedCmd = eFormatFlash",       "DecodedCmd = ePrepareSwDownload",
        "DecodedCmd = eGetSerialNbr",      "DecodedCmd = eLed",
        "DecodedCmd = eGetFreq",           "DecodedCmd = eSetSec"};
    // command is unsigned, so one upper bound suffices; with 26 entries, codes 26 to 255 all get
    // the fallback text.
    if (command >= kTexts.size()) return "DecodedCmd = unknown (should not happen)";
    return kTexts[command];
}

}  // namespace sticklink
