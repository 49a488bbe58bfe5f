// The library as a whole: its symbols, version text, debug log and argument checks.
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "StickLinkSim.h"

namespace sticklink::test {
namespace {

// nm lists the dynamic defined symbols, and the last space-separated field of each line is the
// name. The expected set comes from STICKLINK_EXPORT_LIST with a leading underscore on each name,
// so an extra or a missing export both fail. Pinning the count at 35 keeps the list itself from
// shrinking unnoticed.
TEST(StickLinkLibrary, ExportsExactlyItsFunctions) {
    const ProgramResult nm = RunProgram({"nm", "-D", "--defined-only", STICKLINK_LIBRARY_PATH});
    ASSERT_EQ(nm.exitCode, 0);
    std::istringstream symbols(nm.output);
    std::set<std::string> exported;
    for (std::string line; std::getline(symbols, line);) exported.insert(line.substr(line.rfind(' ') + 1));
    const std::set<std::string> expected = {
#define STICKLINK_NAME(name) "_" #name,
        STICKLINK_EXPORT_LIST(STICKLINK_NAME)
#undef STICKLINK_NAME
    };
    EXPECT_EQ(exported, expected);
    EXPECT_EQ(expected.size(), 35u);
}

// The version text must be exactly three newline-ended lines. The third carries a build date and
// time in a fixed pattern.
TEST_F(StickLinkSim, VersionTextHasThreeLines) {
    Load();
    const std::string version = lib()->getDllVersion();
    EXPECT_TRUE(std::regex_match(version, std::regex("project: Veyra StickLinkLib\n"
                                                     "version: V1\\.03\\+\n"
                                                     "build:   [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} - "
                                                     "[0-9]{2}:[0-9]{2}:[0-9]{2} \\(QAX\\)\n")))
        << version;
}

// No debug.txt appears before startDebug. A second start returns the same FILE*, and a second stop
// does no harm. Calls made after the stop add nothing to the file. The log shows state names and
// hex dumps with no blank lines. A later start appends to the file rather than truncating it.
TEST_F(StickLinkSim, DebugLogIsWrittenOnlyWhileOpen) {
    Load();
    EXPECT_EQ(lib()->setLeds(1), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("debug.txt")));
    FILE* log = lib()->startDebug();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(lib()->startDebug(), log);  // a second start keeps the open log
    EXPECT_EQ(lib()->setLeds(2), 0);
    lib()->stopDebug();
    lib()->stopDebug();
    const std::string written = DebugLog();
    EXPECT_EQ(lib()->setLeds(3), 0);
    EXPECT_EQ(DebugLog(), written);
    EXPECT_TRUE(written.starts_with("ComTaskSetLeds(): state = eStart\nwriteCmdData:\n0000: 17 00 01 02 "));
    EXPECT_NE(written.find("state = eDecodeCmd\nDecodedCmd = eCmdAckn\nlen=4 received bytes: 11\n"), std::string::npos);
    EXPECT_NE(written.find("Frame from Stick ok\nComTaskSetLeds(): state = eIdle\neLeds: 0\n"), std::string::npos);
    EXPECT_EQ(written.find("\n\n"), std::string::npos);
    // Appends on the next start.
    ASSERT_NE(lib()->startDebug(), nullptr);
    EXPECT_EQ(lib()->setLeds(4), 0);
    lib()->stopDebug();
    EXPECT_TRUE(DebugLog().starts_with(written));
    EXPECT_GT(DebugLog().size(), written.size());
}

// The payload is the 16-letter name plus its zero terminator, 17 bytes, matching the length bytes
// 00 11 after command byte 13. With 16 bytes per dump line, the rest of the frame continues on a
// second line at offset 0010.
TEST_F(StickLinkSim, HexDumpBreaksLinesEvery16Bytes) {
    PutFlashFile("ABCDEFGHIJKLMNOP", "");
    Load();
    StartLog();
    EXPECT_EQ(lib()->delFileOnFlash("ABCDEFGHIJKLMNOP"), 0);
    EXPECT_NE(DebugLog().find("writeCmdData:\n"
                              "0000: 13 00 11 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d \n"
                              "0010: 4e 4f 50 00 "),
              std::string::npos);
}

// Each case calls one export with a null or empty argument. The expected return is -1 when the
// first argument is null. It is -2 when a later pointer is null or the buffer size is 0.
struct ArgumentCase {
    const char* name;
    int (*call)(const testing::StickLinkApi&);
    int result;
};

class ArgumentCheck : public StickLinkSim, public ::testing::WithParamInterface<ArgumentCase> {};

// TouchedDevice turns true once an open event is in the trace, so each check must return before
// the device is opened.
TEST_P(ArgumentCheck, ReturnsAtOnceWithoutTouchingTheDevice) {
    Load();
    EXPECT_EQ(GetParam().call(*lib()), GetParam().result);
    EXPECT_FALSE(TouchedDevice());
}

// A global buffer, because the case lambdas must capture nothing to convert to the plain function
// pointer in ArgumentCase.
char gBuffer[16];

INSTANTIATE_TEST_SUITE_P(
    StickLink, ArgumentCheck,
    ::testing::Values(
        ArgumentCase{"DirNull", [](const auto& l) { return l.getDirFromFlash(nullptr); }, -1},
        ArgumentCase{"ReadNullName", [](const auto& l) { return l.readFileOnFlash(nullptr, "x"); }, -1},
        ArgumentCase{"ReadNullFile", [](const auto& l) { return l.readFileOnFlash("x", nullptr); }, -2},
        ArgumentCase{"ReadFastNullName", [](const auto& l) { return l.readFileOnFlashFast(nullptr, "x"); }, -1},
        ArgumentCase{"ReadFastNullFile", [](const auto& l) { return l.readFileOnFlashFast("x", nullptr); }, -2},
        ArgumentCase{"BufferNullName", [](const auto& l) { return l.readFileOnFlashToBuffer(nullptr, gBuffer, 1); }, -1},
        ArgumentCase{"BufferNull", [](const auto& l) { return l.readFileOnFlashToBuffer("x", nullptr, 1); }, -2},
        ArgumentCase{"BufferEmpty", [](const auto& l) { return l.readFileOnFlashToBuffer("x", gBuffer, 0); }, -2},
        ArgumentCase{"BufferFastEmpty", [](const auto& l) { return l.readFileOnFlashToBufferFast("x", gBuffer, 0); }, -2},
        ArgumentCase{"BufferFastNullName", [](const auto& l) { return l.readFileOnFlashToBufferFast(nullptr, gBuffer, 1); }, -1},
        ArgumentCase{"WriteNullName", [](const auto& l) { return l.writeFileToFlash(nullptr, "x"); }, -1},
        ArgumentCase{"WriteNullFile", [](const auto& l) { return l.writeFileToFlash("x", nullptr); }, -2},
        ArgumentCase{"WriteFastNullName", [](const auto& l) { return l.writeFileToFlashFast(nullptr, "x"); }, -1},
        ArgumentCase{"WriteFastNullFile", [](const auto& l) { return l.writeFileToFlashFast("x", nullptr); }, -2},
        ArgumentCase{"DeleteNull", [](const auto& l) { return l.delFileOnFlash(nullptr); }, -1},
        ArgumentCase{"SerialNull", [](const auto& l) { return l.getSerialNumber(nullptr); }, -1},
        ArgumentCase{"FreqNull", [](const auto& l) { return l.getFreq(nullptr); }, -1}),
    [](const auto& info) { return info.param.name; });

struct BadSetting {
    const char* name;
    const char* variable;
    const char* value;
};

class BadSettings : public StickLinkSim, public ::testing::WithParamInterface<BadSetting> {};

// Loads with one unreadable setting. The captured stderr must quote the bad value, and afterwards
// GetDevices and setLeds must both return -1, meaning no device was set up.
TEST_P(BadSettings, LeaveNoDevice) {
    ::testing::internal::CaptureStderr();
    Load({{GetParam().variable, GetParam().value}});
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(GetParam().value), std::string::npos) << message;
    EXPECT_EQ(lib()->GetDevices(), -1);
    EXPECT_EQ(lib()->setLeds(1), -1);
}

INSTANTIATE_TEST_SUITE_P(StickLink, BadSettings,
                         ::testing::Values(BadSetting{"UnknownDevice", "STICKLINK_DEVICE", "simm"},
                                           BadSetting{"Faults", "STICKLINK_SIM_FAULTS", "1:explode"},
                                           BadSetting{"DeviceCount", "STICKLINK_SIM_DEVICES", "many"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sticklink::test
