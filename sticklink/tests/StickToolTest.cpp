// sticktool as a user runs it, on the simulator.
#include "StickLinkSim.h"

namespace sticklink::test {
namespace {

class StickLinkTool : public StickLinkSim {
protected:
    // Prepends the tool's path and sets every simulator variable explicitly, with two devices.
    // Faults, ID, frequency and trace are set empty rather than inherited from the test process.
    ProgramResult Tool(std::vector<std::string> args, const std::string& faults = "") {
        args.insert(args.begin(), STICKTOOL_PATH);
        return RunProgram(args, {{"STICKLINK_DEVICE", "sim"},
                                 {"STICKLINK_SIM_DIR", FlashDir().string()},
                                 {"STICKLINK_SIM_DEVICES", "2"},
                                 {"STICKLINK_SIM_FAULTS", faults},
                                 {"STICKLINK_SIM_ID", ""},
                                 {"STICKLINK_SIM_FREQ", ""},
                                 {"STICKLINK_SIM_TRACE", ""}});
    }
};

// The listing shows size 15, the length of "tachograph data". Deleting the same name again fails
// with exit code 1, and the stick's status is given in words.
TEST_F(StickLinkTool, CopiesFilesToAndFromTheStick) {
    WriteLocal("in.txt", "tachograph data");
    EXPECT_EQ(Tool({"put", Path("in.txt").string(), "DL.TXT"}).output, "put: ok\n");
    const ProgramResult listing = Tool({"dir"});
    EXPECT_EQ(listing.output, "      15 \"DL.TXT\"\ndir: ok\n");
    EXPECT_EQ(Tool({"get", "DL.TXT", Path("out.txt").string()}).exitCode, 0);
    EXPECT_EQ(ReadLocal("out.txt"), "tachograph data");
    EXPECT_EQ(Tool({"del", "DL.TXT"}).output, "del: ok\n");
    const ProgramResult again = Tool({"del", "DL.TXT"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.output, "del: failed: the stick reported status 2 (-9998)\n");
}

// A missing local file, a bad channel and an unavailable device each end in a one-line message
// instead of a crash.
TEST_F(StickLinkTool, ReportsFailuresInWords) {
    const ProgramResult missing = Tool({"put", Path("none").string(), "X"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("put: failed: the transfer failed"), std::string::npos);
    EXPECT_EQ(Tool({"board", "0", "1", "on"}).output, "board: failed: channel must be 0, 2 or 4 (-2)\n");
    EXPECT_EQ(Tool({"board", "0", "2", "blink2"}).output, "board: ok\n");
    EXPECT_EQ(Tool({"-d", "5", "serial"}).output, "serial: failed: device 5 not available\n");
}

// A stick that never answers usably ends each command with its error.
TEST_F(StickLinkTool, BrokenStickEndsWithAnError) {
    // For each persistent fault, dir exits with 1 and reports -2. A failed get must leave an
    // existing local file untouched.
    PutFlashFile("A", "data");
    for (const char* faults : {"1+:nack", "1+:crc", "1+:noise"}) {
        SCOPED_TRACE(faults);
        const ProgramResult dir = Tool({"dir"}, faults);
        EXPECT_EQ(dir.exitCode, 1);
        EXPECT_EQ(dir.output, "dir: failed: the directory could not be read (-2)\n");
        WriteLocal("out.txt", "kept");
        EXPECT_EQ(Tool({"get", "A", Path("out.txt").string()}, faults).exitCode, 1);
        EXPECT_EQ(ReadLocal("out.txt"), "kept");
    }
}

// A name that is not on the flash must not truncate or replace the local target file.
TEST_F(StickLinkTool, GetOfAMissingNameKeepsTheLocalFile) {
    WriteLocal("out.txt", "kept");
    const ProgramResult get = Tool({"get", "NONE", Path("out.txt").string()});
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_EQ(ReadLocal("out.txt"), "kept");
}

// With the ID and frequency settings empty, these outputs are the simulator's own answers.
TEST_F(StickLinkTool, ShowsDevicesAndStickValues) {
    EXPECT_EQ(Tool({"list"}).output, "2 device(s)\n  0: SIM00000\n  1: SIM00001\n");
    EXPECT_EQ(Tool({"-d", "1", "serial"}).output, "Stick-ID: 1000000002\nserial: ok\n");
    EXPECT_EQ(Tool({"freq"}).output, "100000\nfreq: ok\n");
    EXPECT_EQ(Tool({"leds", "3"}).output, "leds: ok\n");
    EXPECT_EQ(Tool({"sound", "on"}).output, "sound: ok\n");
}

// Usage errors exit with 2, unlike failed commands, which exit with 1: no arguments, an unknown
// command, a non-numeric LED value, get without a target, and -d without a number.
TEST_F(StickLinkTool, RejectsUnknownCommands) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"bogus"}, {"leds", "x"}, {"get", "A"}, {"-d"}})
        EXPECT_EQ(Tool(args).exitCode, 2);
}

}  // namespace
}  // namespace sticklink::test
