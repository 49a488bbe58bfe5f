// Whole fetches: probing, TREP order, activities by day, raw download files.
#include <gtest/gtest.h>

#include <regex>

#include "EngineHarness.h"
#include "platform/clock/ScaledClock.h"
#include "SimulatedVu.h"
#include "TestVuData.h"

namespace corvane::engine::testing {
namespace {

constexpr unsigned kSpeedUp = 10;  // leaves the simulator 100 ms to read a frame before a rate change

// The TREP bytes of the transfer requests in the order the VU saw them.
std::vector<int> RequestedTreps(const std::string& transcript) {
    std::vector<int> treps;
    // The 0[26] alternative matches both request shapes: the short one, and the longer one that
    // carries four day bytes after TREP 02 (see RequestedDays); group 1 is the TREP byte, parsed
    // as hex, so "36 21" yields 0x21.
    std::regex request("> 80 EE F0 0[26] 36 ([0-9A-F]{2})");
    for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), request); it != std::sregex_iterator(); ++it)
        treps.push_back(std::stoi((*it)[1].str(), nullptr, 16));
    return treps;
}

// Builds a block the way the engine writes it: 0x76 and the TREP byte, then the data, then 0x76
// 0xFF twice. Empty data gives the six-byte block of a day without activity.
std::vector<std::uint8_t> Block(int trepByte, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b = {0x76, static_cast<std::uint8_t>(trepByte)};
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), {0x76, 0xFF, 0x76, 0xFF});
    return b;
}

TEST(EngineFetch, FirstGenerationAtFixedRate) {
    TestVu spec;
    const auto data = spec.Build();
    SimulatedVu vu(data);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x1F, -1, {}, 9600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    const auto treps = RequestedTreps(vu.Transcript());

    // Probe at 9600 (technical data), then 1, 4, 3, 5 and the days from min to the day after max.
    std::vector<int> expected = {0x05, 0x01, 0x04, 0x03, 0x05};
    // With spec.days = 3 the activities run over four day starts, from the day of min up to the
    // day of max, and the day after adds one more: 3 + 2 = 5 requests of TREP 02.
    expected.insert(expected.end(), spec.days + 2, 0x02);
    EXPECT_EQ(treps, expected);
    // The fixed rate given in the choice is the rate reported to the host; no search takes place.
    EXPECT_EQ(h.shownBaud, 9600);
    EXPECT_GE(h.Find("use fix baudrate=9600"), 0);

    ASSERT_EQ(h.rawFiles.size(), 1u);
    // The eight hex digits are TestVu::kNow, 1700000000 = 0x6553F100, and the extension .1 is the
    // generation; the registration "B-AB 123" loses its hyphen and space.
    EXPECT_EQ(h.rawFiles[0].filename().string(), "BAB123_0_6553F100.1");
    std::vector<std::uint8_t> want;
    for (int t : {1, 4, 3, 5}) {
        auto b = Block(t, data.treps.at(t));
        want.insert(want.end(), b.begin(), b.end());
    }
    // data.activities is keyed by day start, so the blocks are appended in ascending day order,
    // which is the order of the requests.
    for (const auto& [day, activity] : data.activities) {
        auto b = Block(2, activity);
        want.insert(want.end(), b.begin(), b.end());
    }
    want.insert(want.end(), {0x76, 0x02, 0x76, 0xFF, 0x76, 0xFF});  // the day after max has no data
    EXPECT_EQ(EngineHarness::ReadFile(h.rawFiles[0]), want);
}

TEST(EngineFetch, AutomaticRateSearchUsesTheDesiredRate) {
    SimulatedVu vu(TestVu{}.Build());
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x11, -1, {}, 57600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    EXPECT_GE(h.Find("found baudrate=115200"), 0);
    // The search finds 115200, but the download then runs at the 57600 asked for in the choice;
    // that rate is both shown to the host and kept as the engine's download rate.
    EXPECT_GE(h.Find("use desired baudrate=57600"), 0);
    EXPECT_EQ(h.shownBaud, 57600);
    EXPECT_EQ(h.engine().DownloadBaud(), 57600);
    // Probes 35 and 25 are refused, 05 found; the technical data is not fetched again.
    EXPECT_EQ(RequestedTreps(vu.Transcript()), (std::vector<int>{0x35, 0x25, 0x05, 0x01}));
}

class LaterGeneration : public ::testing::TestWithParam<int> {};

TEST_P(LaterGeneration, FetchesItsTrepNumbersInOrder) {
    const int gen = GetParam();
    TestVu spec;
    spec.registration = "B-AB 123";
    SimulatedVu vu(vusim::AsLaterGeneration(spec.Build(), gen));
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x1F, 1, {}, 115200});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    EXPECT_EQ(h.engine().VuGen(), gen);
    // For gen 2 the list becomes 35, 25, 21, 24, 23 and then 22 three times; for gen 3 it is 35,
    // 31, 24, 33 and 32 three times. 0x24 is the same in both generations.
    const int g = gen * 0x10;
    std::vector<int> expected = {0x35};
    // A gen 2 VU is expected to refuse 0x35 and answer 0x25, while a gen 3 VU answers the first
    // probe.
    if (gen == 2) expected.push_back(0x25);
    expected.insert(expected.end(), {g + 1, 0x24, g + 3});  // technical data came with the probe
    expected.insert(expected.end(), 3, g + 2);                // one day: the day before, max, the day after
    EXPECT_EQ(RequestedTreps(vu.Transcript()), expected);
    ASSERT_EQ(h.rawFiles.size(), 1u);
    // The extension must equal the generation, .2 or .3, while the rest of the name matches the
    // first-generation test.
    EXPECT_TRUE(std::regex_match(h.rawFiles[0].filename().string(),
                                 std::regex("BAB123_0_6553F100\\." + std::to_string(gen))))
        << h.rawFiles[0];
}

INSTANTIATE_TEST_SUITE_P(Generations, LaterGeneration, ::testing::Values(2, 3));

// Day starts of the activity requests in a transcript.
std::vector<std::uint32_t> RequestedDays(const std::string& t) {
    std::vector<std::uint32_t> days;
    std::regex request("> 80 EE F0 06 36 02 ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2})");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), request); it != std::sregex_iterator(); ++it) {
        std::uint32_t v = 0;
        // Joins the four captured bytes big-endian, so "65 53 F1 00" gives 0x6553F100.
        for (int i = 1; i <= 4; ++i) v = v << 8 | static_cast<std::uint32_t>(std::stoi((*it)[i].str(), nullptr, 16));
        days.push_back(v);
    }
    return days;
}

struct LastDownloadCase {
    std::uint32_t lastDownload;  // 0: none recorded
    // Number of activity requests expected, including the day after max.
    int requests;
};

class LastDownload : public ::testing::TestWithParam<LastDownloadCase> {};

TEST_P(LastDownload, StartsAtTheLastDownloadOrAtMax) {
    TestVu spec;
    spec.days = 9;
    auto data = spec.Build();
    // Offset 433 of the overview holds the last download time (TestVu::Build puts kNow - 2 days
    // there); the case's value replaces it.
    PutTime(data.treps[1], 433, GetParam().lastDownload);
    SimulatedVu vu(data);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x03, -2, {}, 9600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    const auto days = RequestedDays(vu.Transcript());
    const std::uint32_t maxDay = TestVu::kNow / 86400 * 86400;
    // With kNow - 2 days the first request is the start of that day, two days before maxDay, which
    // gives that day, the next one, max and the day after: 4 requests. With 0 the requests start
    // at max, which gives max and the day after: 2.
    const std::uint32_t first = GetParam().lastDownload ? GetParam().lastDownload / 86400 * 86400 : maxDay;
    ASSERT_EQ(days.size(), static_cast<std::size_t>(GetParam().requests));
    EXPECT_EQ(days.front(), first);
    EXPECT_EQ(days.back(), maxDay + 86400);  // and the day after max
}

INSTANTIATE_TEST_SUITE_P(Days, LastDownload,
                         ::testing::Values(LastDownloadCase{TestVu::kNow - 2 * 86400, 4}, LastDownloadCase{0, 2}));

TEST(EngineFetch, DaysCountBackFromTheDayOfMax) {
    TestVu spec;
    spec.days = 9;  // ten days in the downloadable range
    SimulatedVu vu(spec.Build());
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x03, 2, {}, 9600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    const auto days = RequestedDays(vu.Transcript());
    // minDay is the day start of kNow - 9 days, so minDay + 9 * 86400 is maxDay. With 2 in the
    // choice the requests are expected to cover the two days ending at max, the day before them,
    // and the day after.
    const std::uint32_t minDay = (TestVu::kNow - 9 * 86400) / 86400 * 86400;
    EXPECT_EQ(days, (std::vector<std::uint32_t>{minDay + 7 * 86400, minDay + 8 * 86400, minDay + 9 * 86400,
                                                minDay + 10 * 86400}));
    EXPECT_GE(h.Find("tage=10"), 0);
}

TEST(EngineFetch, DriverCardComesFirstAndNamesItsFile) {
    auto data = TestVu{}.Build();
    // The literal is split after \xFC because the d and e that follow are hex digits and would
    // otherwise extend the escape; this leaves bytes above 0x7F in the surname.
    data.card = TestCard("M\xFCller-L\xFC" "denscheidt", "Anna Maria");
    SimulatedVu vu(data);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x31, -1, {}, 9600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    const auto treps = RequestedTreps(vu.Transcript());
    ASSERT_GE(treps.size(), 3u);
    EXPECT_EQ(treps[1], 0x06);  // after the probe: the card, then the overview for its time
    EXPECT_EQ(treps[2], 0x01);
    ASSERT_EQ(h.rawFiles.size(), 2u);
    // The card's raw file comes first, and its name keeps only the ASCII letters: the 0xFC bytes
    // and the space are dropped.
    EXPECT_EQ(h.rawFiles[0].filename().string(), "MllerLdenscheidt_AnnaMaria_0_6553F100.1");
    // The card file holds just the card block, framed as TREP 06 the way Block builds it.
    EXPECT_EQ(EngineHarness::ReadFile(h.rawFiles[0]), Block(6, *data.card));
}

TEST(EngineFetch, MissingCardStopsBeforeTheVuData) {
    SimulatedVu vu(TestVu{}.Build());
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x3F, -1, {}, 9600});
    EXPECT_EQ(h.engine().loadTreps(), -1);
    EXPECT_GE(h.Find("Drivercard not found!"), 0);
    EXPECT_EQ(h.Count("error downloading TREP6"), 1);
    // Only the probe 0x05 and the card request 0x06 may reach the VU, because the missing card
    // stops the run before any VU block is asked for.
    for (int t : RequestedTreps(vu.Transcript())) EXPECT_TRUE(t == 0x05 || t == 0x06) << t;
    // Nothing was fetched: no file is made (an empty one would look like a
    // download), and every block asked for is missing.
    EXPECT_TRUE(h.rawFiles.empty());
    const auto& files = h.engine().RawFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].written || files[1].written);
    // The 0x3F asked for is split between the two files: the card file misses 0x20 and the VU file
    // misses 0x1F.
    EXPECT_EQ(files[0].missing, 0x20u);
    EXPECT_EQ(files[1].missing, 0x1Fu);
    // Only the folders the harness made (out/EU) may remain in the output folder.
    for (const auto& e : std::filesystem::directory_iterator(h.OutputFolder())) EXPECT_TRUE(e.is_directory()) << e.path();
}

TEST(EngineFetch, SpecialDataInItsOrderAndRefusalsAreNoFailure) {
    auto data = TestVu{}.Build();
    // Seven extra blocks of 20 bytes each, with every byte equal to its key; key 13 is answered
    // with code 0x31 instead of data.
    for (int t : {11, 12, 14, 15, 16, 17, 18}) data.treps[t] = vusim::Bytes(20, static_cast<std::uint8_t>(t));
    vusim::Behaviour b;
    b.negative[13] = 0x31;
    SimulatedVu vu(data, b);
    platform::ScaledClock clock(kSpeedUp);
    EngineHarness h(clock, vu.Path(), {0x3FC01, -1, {}, 9600});
    ASSERT_EQ(h.engine().loadTreps(), 0) << h.Log();
    // The special requests follow the probe and the VU's own blocks, with 0x12 placed after 0x15
    // rather than in numeric order.
    EXPECT_EQ(RequestedTreps(vu.Transcript()),
              (std::vector<int>{0x05, 0x01, 0x05, 0x11, 0x13, 0x14, 0x15, 0x12, 0x16, 0x17, 0x18}));
    // The refusal still leaves a special result of 0, and the file is still written.
    EXPECT_EQ(h.engine().SpecialResult(), 0);
    ASSERT_EQ(h.rawFiles.size(), 1u);
    // The file carries the prefix that ParseRawName in the handoff checks for.
    EXPECT_EQ(h.rawFiles[0].filename().string().rfind("Siemens_BAB123_0_", 0), 0u);
}

}  // namespace
}  // namespace corvane::engine::testing
