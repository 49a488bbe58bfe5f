// Reading name and size out of directory entries.
#include <gtest/gtest.h>

#include "calls/SizeCheck.h"

namespace sticklink {
namespace {

struct EntryCase {
    const char* entry;
    const char* name;
    std::uint64_t size;
};

class StickLinkDirectoryEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(StickLinkDirectoryEntry, YieldsNameAndSize) {
    EXPECT_EQ(extractQuotedName(GetParam().entry), GetParam().name);
    EXPECT_EQ(parseEntrySize(GetParam().entry), GetParam().size);
}

// parseEntrySize reads the leading decimal number only when a space follows it, and an overflowing
// number saturates at UINT64_MAX. A missing space, a leading non-digit or an empty entry gives 0.
// extractQuotedName takes the text after the first quote, up to the next quote or the end, and
// gives an empty name when there is no quote.
INSTANTIATE_TEST_SUITE_P(StickLink, StickLinkDirectoryEntry,
                         ::testing::Values(EntryCase{"  1234 \"LOG1.TXT\" more text", "LOG1.TXT", 1234},
                                           EntryCase{"  1234\"LOG1.TXT\" more text", "LOG1.TXT", 0},
                                           EntryCase{"0 \"EMPTY\"", "EMPTY", 0},
                                           EntryCase{"17 \"OPEN", "OPEN", 17},
                                           EntryCase{"17 NOQUOTE", "", 17},
                                           EntryCase{"1234", "", 0},
                                           EntryCase{"x12 \"A\"", "A", 0},
                                           EntryCase{"", "", 0},
                                           EntryCase{"99999999999999999999999 \"BIG\"", "BIG", UINT64_MAX}));

// Takes the text before the first backslash. With no backslash it is the whole name; with one at
// the start it is empty.
TEST(StickLinkReadCheckName, IsTheFlashNameUpToItsFirstBackslash) {
    EXPECT_EQ(readCheckName("A\\B\\C"), "A");
    EXPECT_EQ(readCheckName("PLAIN"), "PLAIN");
    EXPECT_EQ(readCheckName("\\X"), "");
}

}  // namespace
}  // namespace sticklink
