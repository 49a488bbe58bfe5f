// VU runs through the engine, the conversion and DataHandoff, as the station
// and corvane-download make them: which files a run leaves and under which
// names, run after run into the same folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConvertRawFiles.h"
#include "DataHandoff.h"
#include "EngineHarness.h"
#include "SimulatedVu.h"
#include "VuSynth.h"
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

struct RunSpec {
    DownloadChoice choice;
    vusim::Behaviour behaviour;
};

// Each run downloads the same synthetic vehicle, whose clock stands still:
// every run is "the same vehicle in the same minute".
TEST(VuRunFiles, SameVehicleInTheSameMinuteNeverReplacesAFile) {
    const std::string name = "M_20240103_2359_B-VY_3021_WVY59483311928963";
    vusim::Behaviour noActivities;
    noActivities.negative[2] = 0x22;
    const RunSpec runs[] = {
        {{0x1F, -1, {}, 115200}, {}},           // all days
        {{0x1F, 1, {}, 115200}, {}},            // one day: smaller, same name
        {{0x1F, -1, {}, 115200}, noActivities}, // activities refused
        {{0x1F, -1, {}, 115200}, noActivities},
    };
    // The name each run's two files get.
    const std::string filed[] = {name, name + "_2", name + "_incomplete", name + "_incomplete_2"};
    const fs::path out = fs::temp_directory_path() / ("vu-run-files-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out / "EU");
    std::vector<std::uintmax_t> sizes;
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        tachosynth::VuSynthOptions days;
        days.days = 3;
        SimulatedVu vu(vusim::FromDownload(tachosynth::VuSynth(tachosynth::TestPki::Builtin(), days).Download(true)),
                       runs[i].behaviour);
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
        EXPECT_EQ(files.files[0].dlc, out / (filed[i] + ".dlc"));
        // Every earlier file is still there.
        std::vector<std::string> expected;
        for (std::size_t k = 0; k <= i; ++k) {
            expected.push_back("EU/" + filed[k] + ".ddd");
            expected.push_back(filed[k] + ".dlc");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesBelow(out), expected) << "run " << i + 1;
        sizes.push_back(fs::file_size(files.files[0].ddd));
    }
    // The first, complete download is the one that kept the plain name.
    EXPECT_EQ(fs::file_size(out / "EU" / (name + ".ddd")), sizes[0]);
    EXPECT_GT(sizes[0], sizes[1]);
    fs::remove_all(out);
}

}  // namespace
}  // namespace corvane::engine::testing
