// Writing and reading flash files, verified and fast.
#include <filesystem>
#include <random>

#include "StickLinkSim.h"
#include "link/Codes.h"

namespace sticklink::test {
namespace {

// Fixed seed 42, so every call with the same n returns the same bytes on every run. Each char
// keeps the low byte of one generator draw, so NUL and high bytes occur and the transfer must
// carry them unchanged.
std::string randomBytes(std::size_t n) {
    std::mt19937 random(42);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Payload sizes of the sent frames that carry the given command, in send order. A test can check
// from them both how many blocks went out and how the data was split.
std::vector<std::size_t> payloadSizes(const std::vector<SentFrame>& frames, std::uint8_t command) {
    std::vector<std::size_t> sizes;
    for (const auto& f : frames)
        if (f.command == command) sizes.push_back(f.payload.size());
    return sizes;
}

// Number of sent frames with the given command.
std::size_t count(const std::vector<SentFrame>& frames, std::uint8_t command) {
    return payloadSizes(frames, command).size();
}

// 2500 bytes split as 1024 + 1024 + 452 (2500 − 2048). The start frame carries the flash name with
// its terminator and one end frame follows the data. At least one directory-entry read afterwards
// is the verified write's size check. The stick's event and the stored flash file confirm that all
// 2500 bytes arrived.
TEST_F(StickLinkSim, WriteSendsBlocksOfAtMost1024BytesAndChecksTheSize) {
    const std::string data = randomBytes(2500);
    WriteLocal("in", data);
    Load();
    EXPECT_EQ(lib()->writeFileToFlash("LOG.BIN", Path("in").c_str()), 0);
    const auto frames = SentFrames();
    EXPECT_EQ(payloadSizes(frames, eWriteFileData), (std::vector<std::size_t>{1024, 1024, 452}));
    EXPECT_EQ(frames.front().payload, std::string("LOG.BIN", 8));  // with its NUL
    EXPECT_EQ(count(frames, eWritefileEnd), 1u);
    EXPECT_GE(count(frames, eReadDirEntry), 1u);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"0 stored LOG.BIN 2500"}));
    EXPECT_EQ(ReadLocal("flash/LOG.BIN"), data);
}

// An empty source sends no data block at all: the start frame is followed directly by the end
// frame.
TEST_F(StickLinkSim, WriteOfAnEmptyFileSendsStartAndEnd) {
    WriteLocal("in", "");
    Load();
    EXPECT_EQ(lib()->writeFileToFlash("EMPTY", Path("in").c_str()), 0);
    const auto frames = SentFrames();
    // Stops the test before frames[0] and frames[1] are read when fewer than two frames were sent.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, eWriteFileStart);
    EXPECT_EQ(frames[1].command, eWritefileEnd);
    EXPECT_EQ(count(frames, eWriteFileData), 0u);
}

// The local file is opened before any contact with the device. The call returns -1, nothing is
// written to the device, and the log names the full path that could not be opened.
TEST_F(StickLinkSim, WriteOfAMissingLocalFileFailsBeforeSending) {
    Load();
    StartLog();
    const std::string missing = Path("missing").string();
    EXPECT_EQ(lib()->writeFileToFlash("X", missing.c_str()), -1);
    EXPECT_TRUE(Writes().empty());
    EXPECT_NE(DebugLog().find("Konnte die Datei: " + missing + " nicht öffnen!"), std::string::npos);
}

// A name the stick refuses makes every size check fail, so three start frames go out and the call
// returns -2. The log gets repeat 1 and repeat 2 but no repeat 3, so that line appears only before
// a new attempt, not after the last one.
TEST_F(StickLinkSim, WriteRepeatsUntilTheSizeMatchesAtMostThreeTimes) {
    WriteLocal("in", "data");
    Load();
    StartLog();
    // The stick refuses the name, so no entry ever shows the file.
    EXPECT_EQ(lib()->writeFileToFlash("BAD\"NAME", Path("in").c_str()), -2);
    EXPECT_EQ(count(SentFrames(), eWriteFileStart), 3u);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("writeFileToFlash(): error filesize repeat 1\n"), std::string::npos);
    EXPECT_NE(log.find("writeFileToFlash(): error filesize repeat 2\n"), std::string::npos);
    EXPECT_EQ(log.find("writeFileToFlash(): error filesize repeat 3"), std::string::npos);
}

// The simulated status on frame 1 ends the first attempt early. The verified write starts over, so
// two start frames go out, and the second attempt stores the data intact and returns 0.
TEST_F(StickLinkSim, WriteEndedEarlyByAStatusIsRepeated) {
    WriteLocal("in", "data");
    LoadWithFaults("1:status=7");
    EXPECT_EQ(lib()->writeFileToFlash("OK", Path("in").c_str()), 0);
    EXPECT_EQ(count(SentFrames(), eWriteFileStart), 2u);
    EXPECT_EQ(ReadLocal("flash/OK"), "data");
}

// A status on frame 2, the data block, ends the fast write. It returns 0 with no end frame and no
// directory read, so nothing confirms that the file arrived.
TEST_F(StickLinkSim, FastWriteEndedByAStatusStillSucceedsWithoutCheck) {
    WriteLocal("in", "data");
    LoadWithFaults("2:status=3");
    EXPECT_EQ(lib()->writeFileToFlashFast("OK", Path("in").c_str()), 0);
    const auto frames = SentFrames();
    EXPECT_EQ(frames.size(), 2u);  // start and the one data block
    EXPECT_EQ(count(frames, eReadDirEntry), 0u);
}

// One fault spec for the simulated stick and the result the fast write must return under it.
struct WriteTimeouts {
    const char* faults;
    int result;
};

class WriteRetries : public StickLinkSim, public ::testing::WithParamInterface<WriteTimeouts> {};

// Nine faulty answers are survived and ten fail. Partial answers on frames 2–10 are nine and
// return 0; on 2–11 they are ten and return -1. CRC errors on 1–9 give 0 and on 1–10 give -1. A
// single silent answer to the data block already gives -1.
TEST_P(WriteRetries, SurviveNineIncompleteAnswersInAll) {
    WriteLocal("in", "x");
    LoadWithFaults(GetParam().faults);
    EXPECT_EQ(lib()->writeFileToFlashFast("F", Path("in").c_str()), GetParam().result);
}

// Frame 2 is the data block; each incomplete answer is followed by our NACK (frames 3, 4, ...).
INSTANTIATE_TEST_SUITE_P(StickLink, WriteRetries,
                         ::testing::Values(WriteTimeouts{"2-10:partial", 0}, WriteTimeouts{"2-11:partial", -1},
                                           WriteTimeouts{"2:silent", -1}, WriteTimeouts{"1-9:crc", 0},
                                           WriteTimeouts{"1-10:crc", -1}));

// A verified read of 3000 random bytes into a local file must reproduce them byte for byte.
TEST_F(StickLinkSim, ReadsAFileVerified) {
    const std::string data = randomBytes(3000);
    PutFlashFile("DATA", data);
    Load();
    EXPECT_EQ(lib()->readFileOnFlash("DATA", Path("out").c_str()), 0);
    EXPECT_EQ(ReadLocal("out"), data);
}

// The buffer has eight '#' guard bytes past the limit. With a limit of 3000 the whole file fits;
// with 100 only the first 100 bytes are kept. Both return 0 and leave the guard bytes untouched,
// and the fast variant takes the same limit.
TEST_F(StickLinkSim, ReadsIntoABufferKeepingWhatFits) {
    const std::string data = randomBytes(3000);
    PutFlashFile("DATA", data);
    Load();
    std::string buffer(3000 + 8, '#');
    EXPECT_EQ(lib()->readFileOnFlashToBuffer("DATA", buffer.data(), 3000), 0);
    EXPECT_EQ(buffer.substr(0, 3000), data);
    EXPECT_EQ(buffer.substr(3000), "########");
    std::string small(100 + 8, '#');
    EXPECT_EQ(lib()->readFileOnFlashToBuffer("DATA", small.data(), 100), 0);
    EXPECT_EQ(small.substr(0, 100), data.substr(0, 100));
    EXPECT_EQ(small.substr(100), "########");
    EXPECT_EQ(lib()->readFileOnFlashToBufferFast("DATA", small.data(), 100), 0);
}

// A name not on flash fails the verified read's size check on each of its three attempts, hence
// three start frames and -2. The fast read skips that check and returns 0.
TEST_F(StickLinkSim, ReadOfAMissingFileFailsTheSizeCheckThreeTimes) {
    Load();
    EXPECT_EQ(lib()->readFileOnFlash("NONE", Path("out").c_str()), -2);
    EXPECT_EQ(count(SentFrames(), eReadFileStart), 3u);
    EXPECT_EQ(lib()->readFileOnFlashFast("NONE", Path("out").c_str()), 0);
}

// The start frame carries the whole name "A\B" with its terminator, four bytes in all. The size
// check looks up only "A", which exists, so the read succeeds with A's content.
TEST_F(StickLinkSim, ReadOfANameWithABackslashChecksThePartBeforeIt) {
    PutFlashFile("A", "content");
    Load();
    EXPECT_EQ(lib()->readFileOnFlash("A\\B", Path("out").c_str()), 0);
    EXPECT_EQ(SentFrames().front().payload, std::string("A\\B", 4));
    EXPECT_EQ(ReadLocal("out"), "content");
}

struct ReadTimeouts {
    const char* faults;
    int result;
};

class ReadRetries : public StickLinkSim, public ::testing::WithParamInterface<ReadTimeouts> {};

// Silence on frames 4–12 is nine timeouts and returns 0; on 4–13 it is ten and returns -1, despite
// the two partial answers earlier in the same read.
TEST_P(ReadRetries, SurviveNineTimeoutsInARow) {
    PutFlashFile("F", "abc");
    LoadWithFaults(GetParam().faults);
    EXPECT_EQ(lib()->readFileOnFlashFast("F", Path("out").c_str()), GetParam().result);
}

// Two incomplete answers (NACKed as frames 2 and 3), a good block, then the
// acknowledge (frame 4 and its repeats) meets silence: a good answer resets the count.
INSTANTIATE_TEST_SUITE_P(StickLink, ReadRetries,
                         ::testing::Values(ReadTimeouts{"1-2:partial,4-12:silent", 0},
                                           ReadTimeouts{"1-2:partial,4-13:silent", -1}));

// /dev/full can be opened but refuses every write, so both read variants return -1. A path inside
// a directory that does not exist fails too.
TEST_F(StickLinkSim, LocalFileThatCannotTakeTheDataFailsTheRead) {
    PutFlashFile("F", "abc");
    Load();
    EXPECT_EQ(lib()->readFileOnFlashFast("F", "/dev/full"), -1);
    EXPECT_EQ(lib()->readFileOnFlash("F", "/dev/full"), -1);
    EXPECT_EQ(lib()->readFileOnFlashFast("F", Path("no/such/dir/out").c_str()), -1);
}

// A directory given as the source cannot be read as a file. Both write variants return -1 and the
// stick records no stored file.
TEST_F(StickLinkSim, LocalFileThatCannotBeReadFailsTheWrite) {
    Load();
    std::filesystem::create_directory(Path("folder"));
    EXPECT_EQ(lib()->writeFileToFlashFast("F", Path("folder").c_str()), -1);
    EXPECT_EQ(lib()->writeFileToFlash("F", Path("folder").c_str()), -1);
    EXPECT_TRUE(Events("stick").empty());
}

// Lengths are checked before the device is touched. A 2553-character flash name gives -1 in write,
// read and delete. A 1000-character local path ("/tmp/" plus 995) gives -2, and a 128-character
// name for the buffer read gives -1.
TEST_F(StickLinkSim, OverlongNamesAndPathsAreRefusedWithoutContact) {
    Load();
    const std::string longName = Repeat('N', 2553);
    const std::string longPath = "/tmp/" + Repeat('p', 995);
    char buffer[16];
    EXPECT_EQ(lib()->writeFileToFlash(longName.c_str(), "in"), -1);
    EXPECT_EQ(lib()->readFileOnFlashFast(longName.c_str(), "out"), -1);
    EXPECT_EQ(lib()->delFileOnFlash(longName.c_str()), -1);
    EXPECT_EQ(lib()->writeFileToFlashFast("F", longPath.c_str()), -2);
    EXPECT_EQ(lib()->readFileOnFlash("F", longPath.c_str()), -2);
    // The size check of a verified read compares at most 127 characters.
    EXPECT_EQ(lib()->readFileOnFlashToBuffer(Repeat('C', 128).c_str(), buffer, sizeof buffer), -1);
    // Proves that none of the calls above opened or wrote to the device.
    EXPECT_FALSE(TouchedDevice());
}

// One failing read: the test name, the flash name to read, the stick faults, and whether the fast
// read must fail too.
struct FailedRead {
    const char* name;
    const char* flashName;
    const char* faults;
    bool fastFails;  // a fast read of a missing name reads an empty file
};

// A read that fails leaves the local file as it was and no partial or
// temporary file beside it, verified or fast.
class FailedReadKeepsTheLocalFile : public StickLinkSim, public ::testing::WithParamInterface<FailedRead> {};

// For each case the verified read runs first, then the fast read when it must also fail. Each
// starts with "out" holding "kept" and must leave it so. No file named missing and no name
// containing ".tmp." may appear in the test directory.
TEST_P(FailedReadKeepsTheLocalFile, AndLeavesNothingBehind) {
    PutFlashFile("DATA", randomBytes(5000));
    LoadWithFaults(GetParam().faults);
    for (const bool verified : {true, false}) {
        // A fast read of a name not on flash succeeds, so that case checks only the verified read.
        if (!verified && !GetParam().fastFails) continue;
        SCOPED_TRACE(verified ? "verified" : "fast");
        WriteLocal("out", "kept");
        const std::string out = Path("out").string();
        const int result = verified ? lib()->readFileOnFlash(GetParam().flashName, out.c_str())
                                    : lib()->readFileOnFlashFast(GetParam().flashName, out.c_str());
        EXPECT_NE(result, 0);
        EXPECT_EQ(ReadLocal("out"), "kept");
        EXPECT_FALSE(std::filesystem::exists(Path("missing")));
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    }
}

// Faults: none (the name is simply absent), silence from frame 3 on, a NACK from frame 2 on, and a
// CRC error from frame 2 on. The lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(StickLink, FailedReadKeepsTheLocalFile,
                         ::testing::Values(FailedRead{"NameNotOnTheStick", "NOPE", "", false},
                                           FailedRead{"TransferBreaksOff", "DATA", "3+:silent", true},
                                           FailedRead{"StickAlwaysNacks", "DATA", "2+:nack", true},
                                           FailedRead{"BadCrcForever", "DATA", "2+:crc", true}),
                         [](const auto& info) { return info.param.name; });

// Replacing an existing local file keeps its mode bits, here 0640, while the content becomes the
// 3000 flash bytes.
TEST_F(StickLinkSim, ReadReplacesTheLocalFileKeepingItsPermissions) {
    const std::string data = randomBytes(3000);
    PutFlashFile("DATA", data);
    WriteLocal("out", "old");
    std::filesystem::permissions(Path("out"), std::filesystem::perms(0640));
    Load();
    EXPECT_EQ(lib()->readFileOnFlash("DATA", Path("out").c_str()), 0);
    EXPECT_EQ(ReadLocal("out"), data);
    EXPECT_EQ(std::filesystem::status(Path("out")).permissions(), std::filesystem::perms(0640));
}

}  // namespace
}  // namespace sticklink::test
