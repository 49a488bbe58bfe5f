// VU runs through the engine, the conversion and DataHandoff, as the station
// and corvane-download make them: which files a run leaves and under which
// names, run after run into the same folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConvertRawFiles.h"
#include "DataHandoff.h"
#include "EngineHarness.h"
#include "SimulatedVu.h"
#include "TestVuData.h"
#include "platform/clock/ScaledClock.h"

namespace corvane::engine::testing {
namespace {

namespace fs = std::filesystem;

// Every file below the folder, by its path relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Run {
    DownloadChoice choice;
    vusim::Behaviour behaviour;
};

// Each run downloads the same simulated vehicle, whose clock stands still:
// every run is "the same vehicle in the same minute".
TEST(VuRunFiles, SameVehicleInTheSameMinuteNeverReplacesAFile) {
    const std::string complete = "M_20231114_2213_B-AB_123_WDB96340310123456";
    vusim::Behaviour noActivities;
    noActivities.wrongChecksumTreps = {2};
    const Run runs[] = {
        {{0x1F, -1, {}, 9600}, {}},           // all days
        {{0x1F, 1, {}, 9600}, {}},            // one day: smaller, same name
        {{0x1F, -1, {}, 9600}, noActivities}, // activities missing
        {{0x1F, -1, {}, 9600}, noActivities},
    };
    const std::vector<std::string> expected[] = {
        {complete + ".dlc", "EU/" + complete + ".ddd"},
        {complete + ".dlc", complete + "_2.dlc", "EU/" + complete + ".ddd", "EU/" + complete + "_2.ddd"},
        {complete + ".dlc", complete + "_2.dlc", complete + "_incomplete.dlc", "EU/" + complete + ".ddd",
         "EU/" + complete + "_2.ddd", "EU/" + complete + "_incomplete.ddd"},
        {complete + ".dlc", complete + "_2.dlc", complete + "_incomplete.dlc", complete + "_incomplete_2.dlc",
         "EU/" + complete + ".ddd", "EU/" + complete + "_2.ddd", "EU/" + complete + "_incomplete.ddd",
         "EU/" + complete + "_incomplete_2.ddd"},
    };
    const fs::path out = fs::temp_directory_path() / ("vu-run-files-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out / "EU");
    std::vector<std::uintmax_t> sizes;
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        SimulatedVu vu(TestVu{}.Build(), runs[i].behaviour);
        platform::ScaledClock clock(10);
        EngineHarness h(clock, vu.Path(), runs[i].choice);
        h.engine().loadTreps();
        // The harness's own output folder goes with it; the files are moved
        // into the shared one the way a run files them there.
        std::vector<fs::path> raws;
        for (const auto& raw : h.engine().RawFiles())
            if (raw.written) {
                raws.push_back(out / raw.path.filename());
                fs::rename(raw.path, raws.back());
            }
        ASSERT_EQ(raws.size(), 1u) << h.Log();
        const auto files = ConvertRawFiles(raws, handoff::DataHandoff);
        EXPECT_TRUE(files.errors.empty()) << files.errors.front();
        ASSERT_EQ(files.files.size(), 1u);
        // Both files of one download carry the same name.
        EXPECT_EQ(files.files[0].dlc.stem(), files.files[0].ddd.stem());
        EXPECT_EQ(FilesBelow(out), expected[i]) << "run " << i + 1;
        sizes.push_back(fs::file_size(files.files[0].ddd));
    }
    // The first, complete download is the one that kept the plain name.
    EXPECT_EQ(fs::file_size(out / "EU" / (complete + ".ddd")), sizes[0]);
    EXPECT_GT(sizes[0], sizes[1]);
    fs::remove_all(out);
}

}  // namespace
}  // namespace corvane::engine::testing
