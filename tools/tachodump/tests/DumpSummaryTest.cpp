// The summary that opens every document, for every synthetic kind: what the
// file is, whom it speaks of, the period and the signatures; --summary
// prints it alone.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "SyntheticKinds.h"
#include "TestRegistry.h"
#include "ToolRun.h"

namespace tachodump {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

TEST(DumpSummary, OpensEveryDocument) {
    const tachosynth::ScopedTestRegistry registry(tachosynth::TestPki::Builtin());
    struct Expected {
        std::string kind;
        int generation;
        const char* who;  // "Holder" or "Vehicle"
    };
    const std::map<std::string, Expected> expected = {
        {"vu-gen1.ddd", {"VU download", 1, "Vehicle"}},
        {"vu-gen2.ddd", {"VU download", 2, "Vehicle"}},
        {"vu-gen2v2.ddd", {"VU download", 2, "Vehicle"}},
        {"driver-gen1.ddd", {"driver card", 1, "Holder"}},
        {"workshop-gen1.ddd", {"workshop card", 1, "Holder"}},
        {"control-gen1.ddd", {"control card", 1, "Holder"}},
        {"company-gen1.ddd", {"company card", 1, "Holder"}},
        {"driver-gen2.ddd", {"driver card", 2, "Holder"}},
        {"driver-gen2v2.ddd", {"driver card", 2, "Holder"}},
        {"driver-gen2-only.ddd", {"card", 2, nullptr}},
        {"workshop-gen2.ddd", {"workshop card", 2, "Holder"}},
        {"driver-gen1.ctr", {"container (driver card)", 1, "Holder"}},
        {"vu-gen1.ctr", {"container (VU download)", 1, "Vehicle"}},
    };
    for (const fs::path& file : WriteSyntheticKinds(registry.Path().parent_path() / "kinds")) {
        const std::string name = file.filename().string();
        const Expected& e = expected.at(name);
        const auto whole = tachosynth::RunTool(TACHODUMP_EXE, {"--json", file.string()});
        const auto alone = tachosynth::RunTool(TACHODUMP_EXE, {"--json", "--summary", file.string()});
        ASSERT_EQ(whole.exitCode, 0) << name << whole.err;
        ASSERT_EQ(alone.exitCode, 0) << name << alone.err;
        const Json document = Json::parse(whole.out);
        const Json summary = Json::parse(alone.out);
        ASSERT_EQ(summary.size(), 1u) << name << alone.out;
        EXPECT_EQ(document.begin().key(), "Summary") << name;
        EXPECT_EQ(document["Summary"], summary["Summary"]) << name;
        const Json& s = summary["Summary"];
        EXPECT_EQ(s["Kind"], e.kind) << name;
        EXPECT_EQ(s["Generation"], e.generation) << name;
        if (e.who) EXPECT_FALSE(s[e.who].get<std::string>().empty()) << name << s.dump();
        if (std::string(e.who ? e.who : "") == "Vehicle")
            EXPECT_TRUE(s["Period"].get<std::string>().starts_with("2024-01-01 .. 2024-01-0")) << name << s.dump();
        EXPECT_EQ(s["Signatures"], "valid (test)") << name;
    }
    // Text: the same lines before the tree.
    const fs::path card = registry.Path().parent_path() / "kinds" / "driver-gen1.ddd";
    const auto text = tachosynth::RunTool(TACHODUMP_EXE, {"--summary", card.string()});
    EXPECT_TRUE(text.out.starts_with("Summary:\n  Kind: driver card\n  Generation: 1\n  Holder: ")) << text.out;
    EXPECT_TRUE(tachosynth::RunTool(TACHODUMP_EXE, {card.string()}).out.starts_with(text.out));
}

}  // namespace
}  // namespace tachodump
