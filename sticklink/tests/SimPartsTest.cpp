// The simulator's fault language and flash folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "sim/SimFaults.h"
#include "sim/SimFlash.h"

namespace sticklink::sim {
namespace {

// Traced from the calls: rules are comma-separated as frames:actions, with actions joined by '+'.
// Frames are written as N, N-M, N+ (N and every later frame) or *. The board and open rules
// describe board and device-call faults instead of frames. Frame 5 lies outside 3-4, so it carries
// no status.
TEST(StickLinkSimFaults, AppliesActionsToTheFramesNamed) {
    std::string error;
    const auto faults = SimFaults::Parse("2:crc+delay=50,3-4:status=5,6+:silent,board:deaf,open:fail", error);
    ASSERT_TRUE(faults) << error;
    EXPECT_FALSE(faults->forFrame(1).crc);
    EXPECT_TRUE(faults->forFrame(2).crc);
    EXPECT_EQ(faults->forFrame(2).delayMs, 50u);
    EXPECT_EQ(faults->forFrame(4).status, 5u);
    EXPECT_FALSE(faults->forFrame(5).status);
    EXPECT_TRUE(faults->forFrame(1000).silent);
    EXPECT_EQ(faults->board(), BoardFault::Deaf);
    EXPECT_TRUE(faults->fails(DeviceCall::Open));
    EXPECT_FALSE(faults->fails(DeviceCall::Reset));
    const auto payload = SimFaults::Parse("*:payload=00ff", error);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->forFrame(7).payload, (std::vector<std::uint8_t>{0x00, 0xFF}));
}

// Each string lacks something: a frame part, a frame above 0, a range in order, a known action, an
// even number of hex digits, a numeric status, a known open or board mode, a delay value, or a
// numeric frame. Each must fail and leave an error text.
TEST(StickLinkSimFaults, RejectsWhatItCannotRead) {
    for (const char* faults : {"crc", "0:crc", "3-2:crc", "1:crc+bogus", "1:payload=0", "1:status=x", "open:slow",
                             "board:loud", "1:delay=", "x:crc"}) {
        std::string error;
        EXPECT_FALSE(SimFaults::Parse(faults, error)) << faults;
        EXPECT_FALSE(error.empty()) << faults;
    }
}

// The folder is unique to this process. Names containing ../ or a leading-dot folder are stored as
// exactly two regular files inside the flash folder, and nothing lands beside it. Reloading from
// disk gives them back under their original names. Entry 2 past the last file reads "###".
// Removing entry 0 leaves it empty instead of shifting entry 1 down, and Format empties the
// folder.
TEST(StickLinkSimFlash, KeepsEveryNameInsideItsFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("simflash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path folder = root / "flash";
    std::string error;
    {
        SimFlash flash(folder.string());
        ASSERT_TRUE(flash.Load(error)) << error;
        EXPECT_EQ(flash.Store("../escape", {1, 2, 3}), kStatusOk);
        EXPECT_EQ(flash.Store(".hidden/x", {4}), kStatusOk);
    }
    EXPECT_FALSE(fs::exists(root / "escape"));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
    SimFlash reloaded(folder.string());
    ASSERT_TRUE(reloaded.Load(error));
    ASSERT_NE(reloaded.Find("../escape"), nullptr);
    EXPECT_EQ(reloaded.Find("../escape")->size(), 3u);
    EXPECT_EQ(reloaded.EntryText(1), "       1 \".hidden/x\"");
    EXPECT_EQ(reloaded.EntryText(2), "###");
    EXPECT_EQ(reloaded.Remove("../escape"), kStatusOk);
    EXPECT_EQ(reloaded.EntryText(0), "");
    EXPECT_EQ(reloaded.Format(), kStatusOk);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(root);
}

}  // namespace
}  // namespace sticklink::sim
