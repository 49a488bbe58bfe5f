/*
 * Tests placing files without overwriting. NumberedName builds the numbered names, MoveToFreeName
 * picks the next free number, and RenameNoReplace refuses a taken name. MoveAllToFreeNames gives
 * the files of one download a shared number, or moves none of them.
 */
#include "platform/files/NoReplace.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corvane::platform {
namespace {

std::string Content(const std::filesystem::path& file) {
    // The file is read whole in binary mode, so contents compare byte for byte.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

TEST(NoReplace, NumberedNames) {
    struct Case {
        const char* wanted;
        int n;
        const char* expected;
    } cases[] = {
        {"/d/V_AB12.ddd", 1, "/d/V_AB12.ddd"},
        {"/d/V_AB12.ddd", 2, "/d/V_AB12_2.ddd"},
        {"/d/a.tar.gz", 3, "/d/a_3.tar.gz"},
        {"/d/plain", 2, "/d/plain_2"},
        {"/d/.hidden", 2, "/d/.hidden_2"},
    };
    // Number 1 keeps the name. Higher numbers go before the first dot of the name, but a leading
    // dot belongs to the name, so ".hidden" has no extension.
    for (const auto& c : cases) EXPECT_EQ(NumberedName(c.wanted, c.n), c.expected) << c.wanted << " " << c.n;
}

TEST(NoReplace, SecondFileOfTheSameNameLandsBesideTheFirst) {
    test::TempFolder dir;
    Write(dir / "first", "complete 28-day download");
    Write(dir / "second", "2-day download");
    Write(dir / "third", "another");
    std::filesystem::path placed;
    ASSERT_EQ(MoveToFreeName(dir / "first", dir / "V.ddd", placed), 0);
    EXPECT_EQ(placed, dir / "V.ddd");
    ASSERT_EQ(MoveToFreeName(dir / "second", dir / "V.ddd", placed), 0);
    // Numbering continues at 2 for the second file, and the first file keeps its content.
    EXPECT_EQ(placed, dir / "V_2.ddd");
    ASSERT_EQ(MoveToFreeName(dir / "third", dir / "V.ddd", placed), 0);
    EXPECT_EQ(placed, dir / "V_3.ddd");
    EXPECT_EQ(Content(dir / "V.ddd"), "complete 28-day download");
    EXPECT_EQ(Content(dir / "V_2.ddd"), "2-day download");
    // The source is moved, not copied.
    EXPECT_FALSE(std::filesystem::exists(dir / "second"));
}

TEST(NoReplace, RenameNoReplaceRefusesATakenName) {
    test::TempFolder dir;
    Write(dir / "new", "new");
    Write(dir / "old", "old");
    // RenameNoReplace reports failure through -1 and errno, whereas the move functions return the
    // error number itself.
    EXPECT_EQ(RenameNoReplace(dir / "new", dir / "old"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Content(dir / "old"), "old");
    EXPECT_EQ(Content(dir / "new"), "new");
}

// The two files of one download take one number, the first free for both:
// a download file whose container is gone still keeps its number taken.
TEST(NoReplace, FilesThatBelongTogetherTakeOneNumber) {
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "EU");
    Write(dir / "EU" / "V.ddd", "earlier download");
    Write(dir / "V_2.dlc", "earlier container");
    Write(dir / "c", "container");
    Write(dir / "d", "download");
    std::vector<std::filesystem::path> placed;
    ASSERT_EQ(MoveAllToFreeNames({{dir / "c", dir / "V.dlc"}, {dir / "d", dir / "EU" / "V.ddd"}}, placed), 0);
    // EU/V.ddd takes number 1 and V_2.dlc takes 2, so both files get 3, even though EU/V_2.ddd is
    // free.
    EXPECT_EQ(placed, (std::vector<std::filesystem::path>{dir / "V_3.dlc", dir / "EU" / "V_3.ddd"}));
    EXPECT_EQ(Content(dir / "V_3.dlc"), "container");
    EXPECT_EQ(Content(dir / "EU" / "V_3.ddd"), "download");
    EXPECT_EQ(Content(dir / "EU" / "V.ddd"), "earlier download");
    EXPECT_EQ(Content(dir / "V_2.dlc"), "earlier container");
    EXPECT_FALSE(std::filesystem::exists(dir / "V.dlc"));

    // One that cannot move at all leaves the other where it was.
    Write(dir / "c", "container");
    // The missing second source gives ENOENT. The first file, which could have moved, stays at
    // "c", and no W.dlc is created.
    EXPECT_EQ(MoveAllToFreeNames({{dir / "c", dir / "W.dlc"}, {dir / "absent", dir / "EU" / "W.ddd"}}, placed), ENOENT);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(Content(dir / "c"), "container");
    EXPECT_FALSE(std::filesystem::exists(dir / "W.dlc"));
}

TEST(NoReplace, MissingSourceIsAnError) {
    test::TempFolder dir;
    std::filesystem::path placed;
    // ENOENT comes back as the return value, not through errno.
    EXPECT_EQ(MoveToFreeName(dir / "absent", dir / "V.ddd", placed), ENOENT);
}

}  // namespace
}  // namespace corvane::platform
