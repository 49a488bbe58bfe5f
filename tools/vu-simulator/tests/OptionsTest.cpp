// vu-simulator's command line: help, and options that name what is wrong.
#include <gtest/gtest.h>

#include "ToolRun.h"
#include "VuData.h"
#include "Vu2Synth.h"

namespace {

// The usage part is the output before the description, which starts with "Plays".
TEST(VuSimulatorOptions, HelpPrintsUsageAndSucceeds) {
    const auto r = tachosynth::RunTool(VU_SIMULATOR_PROGRAM, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("usage: vu-simulator", 0), 0u) << r.out;
    // Every option has a default: the usage shows none as required.
    const std::string usage = r.out.substr(0, r.out.find("Plays"));
    // A space-delimited option found here would be outside brackets, that is, shown as required.
    EXPECT_EQ(usage.find(" --pki DIR "), std::string::npos) << usage;
    EXPECT_EQ(usage.find(" --gen 1|2|3 "), std::string::npos) << usage;
    EXPECT_NE(r.out.find("[--pki DIR]"), std::string::npos) << r.out;
}

// Each bad input must exit with 2 and name the option and the offending item, without exposing the
// stoi exception text.
TEST(VuSimulatorOptions, BadNumbersAreNamed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--wrong-checksum", "x"}, "--wrong-checksum: \"x\" is not a number"},
        {{"--wrong-checksum", "3,2x"}, "--wrong-checksum: \"2x\" is not a number"},
        {{"--negative", "13=zz"}, "--negative: \"zz\" is not a number"},
        {{"--baud-ids", "1,,2"}, "--baud-ids: \"\" is not a number"},
        {{"--gen", "4"}, "--gen takes 1, 2 or 3"},
    };
    for (const auto& c : cases) {
        const auto r = tachosynth::RunTool(VU_SIMULATOR_PROGRAM, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("stoi"), std::string::npos) << r.err;
    }
}

// The simulator holds every TREP and every day of a second-generation download.
TEST(VuSimulatorData, SecondGenerationDownloadsAreServedWhole) {
    tachosynth::VuSynthOptions o;
    o.days = 3;
    o.speedBlocks = 2;
    for (int version : {1, 2}) {
        const vusim::VuData data =
            vusim::FromGen2Download(tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, version).Download());
        // version 1 gives g = 20 and version 2 gives g = 30.
        const int g = (version + 1) * 10;
        EXPECT_EQ(data.generation, version + 1);
        EXPECT_EQ(data.activities.size(), 3u);
        // Keys are rounded down to day starts, so this holds when o.firstDay is itself a day
        // start.
        EXPECT_EQ(data.activities.begin()->first, o.firstDay);
        for (int trep : {g + 1, g + 3, 24, g + 5}) EXPECT_TRUE(data.treps.count(trep)) << trep;
        // Exactly the overview, TREP 3, TREP 4 and the technical data, with no other TREPs.
        EXPECT_EQ(data.treps.size(), 4u);
    }
}

}  // namespace
