// _getDirFromFlash against the simulated stick.
#include <cstdio>

#include "StickLinkSim.h"
#include "link/Codes.h"

namespace sticklink::test {
namespace {

// Returns the first payload byte of each directory-entry request, in send order. The cast to
// unsigned char keeps an index above 127 from becoming negative.
std::vector<int> requestedIndexes(const std::vector<SentFrame>& frames) {
    std::vector<int> indexes;
    for (const auto& f : frames)
        if (f.command == eReadDirEntry) indexes.push_back(static_cast<unsigned char>(f.payload.at(0)));
    return indexes;
}

// Three files give three entries, each the size right-aligned in eight columns followed by the
// quoted name. Index 3 finds no file and ends the listing, so no index 4 is asked. A second call
// on the same loaded library must list the same entries, so the first call must leave nothing
// behind that changes a repeat.
TEST_F(StickLinkSim, ListsEveryEntryAndEmptiesTheRest) {
    PutFlashFile("A.TXT", "1");
    PutFlashFile("B.TXT", "22");
    PutFlashFile("C.TXT", "");
    Load();
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_EQ(dir.NonEmpty(), (std::vector<std::string>{"       1 \"A.TXT\"", "       2 \"B.TXT\"", "       0 \"C.TXT\""}));
    EXPECT_EQ(requestedIndexes(SentFrames()), (std::vector<int>{0, 1, 2, 3}));
    // The device stays open over the whole listing.
    EXPECT_EQ(Events("open").size(), 1u);
    DirTexts again;
    EXPECT_EQ(lib()->getDirFromFlash(again.pointers.data()), 0);
    EXPECT_EQ(again.NonEmpty(), dir.NonEmpty());
}

// Payload faults replace the stick's answers by frame number. Index 0 answers with the single byte
// 41 hex in place of ONE. Index 1's empty payload is skipped rather than ending the listing. Index
// 2 brings the real end, so index 3 is never requested.
TEST_F(StickLinkSim, SkipsEmptyEntriesAndStopsAtTheEndMarker) {
    PutFlashFile("ONE", "1");
    LoadWithFaults("1:payload=41,2:payload=");
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_EQ(dir.NonEmpty(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(requestedIndexes(SentFrames()), (std::vector<int>{0, 1, 2}));
}

// There are 130 files but only 128 slots. Requests go out for indexes 0 through 127 and then stop,
// 128 in all. Only 127 texts are stored, ending with F126. The entry at index 127 is not stored;
// it turns into the nonzero return value instead.
TEST_F(StickLinkSim, StopsAtIndex127WhenTheEndNeverComes) {
    for (int i = 0; i < 130; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d", i);
        PutFlashFile(name, "");
    }
    Load();
    DirTexts dir;
    // The value comes from the entry for index 127, `       0 "F127"`.
    const unsigned value = ('1' << 24) | ('2' << 16) | ('7' << 8) | '"';
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), static_cast<int>(value - 10000u));
    const auto entries = dir.NonEmpty();
    ASSERT_EQ(entries.size(), 127u);
    EXPECT_EQ(entries.back(), "       0 \"F126\"");
    const auto indexes = requestedIndexes(SentFrames());
    ASSERT_EQ(indexes.size(), 128u);
    EXPECT_EQ(indexes.back(), 127);
}

// A null pointer in slot 0 makes the call skip storing entry 0 while still returning 0. Slot 0
// keeps its prefilled 'x', and every other slot is emptied because only one file exists.
TEST_F(StickLinkSim, NullSlotStoresNothing) {
    PutFlashFile("A", "1");
    Load();
    DirTexts dir;
    dir.pointers[0] = nullptr;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_EQ(dir.texts[0][0], 'x');  // untouched
    for (std::size_t i = 1; i < dir.texts.size(); ++i) EXPECT_EQ(dir.texts[i][0], '\0') << i;
}

// A 300-byte entry is cut to 255 characters, which leaves room for the terminator in each 256-byte
// text.
TEST_F(StickLinkSim, CutsEntriesToTheirTexts) {
    PutFlashFile("A", "1");
    LoadWithFaults("1:payload=" + Hex(Repeat('E', 300)));
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), 0);
    EXPECT_EQ(dir.NonEmpty(), (std::vector<std::string>{Repeat('E', 255)}));
}

// A failure case: a fault string in the simulator's language, the expected return value, and the
// number of frames the library sent.
struct DirFailure {
    const char* name;
    const char* faults;
    int result;
    std::size_t requests;
};

class DirectoryFailure : public StickLinkSim, public ::testing::WithParamInterface<DirFailure> {};

TEST_P(DirectoryFailure, EndsAsExpected) {
    PutFlashFile("A", "1");
    LoadWithFaults(GetParam().faults);
    DirTexts dir;
    EXPECT_EQ(lib()->getDirFromFlash(dir.pointers.data()), GetParam().result);
    EXPECT_EQ(SentFrames().size(), GetParam().requests);
}

// A plain one-file listing sends two requests. Three frames therefore means one extra frame caused
// by the fault: a repeated request, or the library's NACK. Ten frames is where the library gives
// up on a stick whose answers never become usable. '1+' applies a fault to every answer from the
// first one on.
INSTANTIATE_TEST_SUITE_P(
    StickLink, DirectoryFailure,
    ::testing::Values(DirFailure{"SilenceFails", "2:silent", -2, 2},
                      DirFailure{"PartialAnswerFails", "1:partial", -2, 1},
                      // NACK from the stick: the request again; an unexpected command: our NACK.
                      DirFailure{"StickNackRepeatsRequest", "1:nack", 0, 3},
                      DirFailure{"UnexpectedCommandIsNacked", "1:cmd=6", 0, 3},
                      DirFailure{"StatusInEndMarker", "2:payload=23232300000009", -9991, 2},
                      // A stick that never answers usably: bounded retries, then the error.
                      DirFailure{"StickThatAlwaysNacksIsGivenUp", "1+:nack", -2, 10},
                      DirFailure{"StickWithBadCrcForeverIsGivenUp", "1+:crc", -2, 10},
                      DirFailure{"StickAnsweringGarbageIsGivenUp", "1+:cmd=6", -2, 10}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sticklink::test
