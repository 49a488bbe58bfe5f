// The summary that opens every document, for every synthetic kind: what the
// file is, whom it speaks of, the period and the signatures; --summary
// prints it alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "SyntheticKinds.h"
#include "TestRegistry.h"
#include "ToolRun.h"

namespace tachodump {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Every synthetic kind in the default, lean and summary forms: the summary
// opens each document (--summary prints it alone), and every document, with
// a batch's skipped and failed ones, matches the JSON Schema in the
// repository (checked with python3-jsonschema).
TEST(DumpSummary, OpensEveryDocumentAndEveryDocumentMatchesTheSchema) {
    // The folder holding the registry also holds the written kinds and every document kept for the
    // schema check.
    const tachosynth::ScopedTestRegistry registry(tachosynth::TestPki::Builtin());
    const fs::path folder = registry.Path().parent_path();
    struct Expected {
        std::string kind;
        int generation;
        const char* who;  // "Holder" or "Vehicle"
    };
    // Keyed by the file names WriteSyntheticKinds writes; at() throws on any file missing from
    // this table.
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
    // The schema lies in a schema folder beside the keys directory.
    const fs::path schema = fs::path(CORVANE_KEYS_DIR).parent_path() / "schema" / "tachodump.schema.json";
    // python3 is given the script, then the schema, then each kept document in turn. The script
    // checks the schema itself, reads .jsonl files one document per line, and exits 1 if any error
    // is found.
    std::vector<std::string> args{"-c", R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
bad = 0
for path in sys.argv[2:]:
    text = open(path).read()
    for document in ([json.loads(line) for line in text.splitlines()] if path.endswith(".jsonl") else [json.loads(text)]):
        for error in validator.iter_errors(document):
            print(path, list(error.absolute_path), error.message[:300])
            bad += 1
sys.exit(1 if bad else 0)
)", schema.string()};
    // Numbers the kept documents so their file names never collide.
    int n = 0;
    const auto keep = [&](const std::string& document) {
        const fs::path path = folder / ("document" + std::to_string(n++) + ".json");
        std::ofstream(path) << document;
        args.push_back(path.string());
    };
    for (const fs::path& file : WriteSyntheticKinds(folder / "kinds")) {
        const std::string name = file.filename().string();
        const Expected& e = expected.at(name);
        const auto whole = tachosynth::RunTool(TACHODUMP_EXE, {"--json", file.string()});
        const auto alone = tachosynth::RunTool(TACHODUMP_EXE, {"--json", "--summary", file.string()});
        const auto lean = tachosynth::RunTool(TACHODUMP_EXE, {"--json=lean", file.string()});
        // All three forms must succeed before any of their output is parsed.
        ASSERT_EQ(whole.exitCode, 0) << name << whole.err;
        ASSERT_EQ(alone.exitCode, 0) << name << alone.err;
        ASSERT_EQ(lean.exitCode, 0) << name << lean.err;
        keep(whole.out);
        keep(alone.out);
        keep(lean.out);
        const Json document = Json::parse(whole.out);
        const Json summary = Json::parse(alone.out);
        // --summary output holds the Summary key and nothing else.
        ASSERT_EQ(summary.size(), 1u) << name << alone.out;
        // ordered_json keeps the keys in the order printed, so begin() is the first key of the
        // document.
        EXPECT_EQ(document.begin().key(), "Summary") << name;
        EXPECT_EQ(document["Summary"], summary["Summary"]) << name;
        const Json& s = summary["Summary"];
        EXPECT_EQ(s["Kind"], e.kind) << name;
        EXPECT_EQ(s["Generation"], e.generation) << name;
        if (e.who) {
            EXPECT_FALSE(s[e.who].get<std::string>().empty()) << name << s.dump();
        }
        // Only the VU kinds check the period; the synthetic days start on 2024-01-01.
        if (std::string(e.who ? e.who : "") == "Vehicle") {
            EXPECT_TRUE(s["Period"].get<std::string>().starts_with("2024-01-01 .. 2024-01-0")) << name << s.dump();
        }
        EXPECT_EQ(s["Signatures"], "valid (test)") << name;
    }
    // Text: the same lines before the tree.
    const fs::path card = folder / "kinds" / "driver-gen1.ddd";
    const auto text = tachosynth::RunTool(TACHODUMP_EXE, {"--summary", card.string()});
    EXPECT_TRUE(text.out.starts_with("Summary:\n  Kind: driver card\n  Generation: 1\n  Holder: ")) << text.out;
    // The full text dump must begin with exactly the summary text.
    EXPECT_TRUE(tachosynth::RunTool(TACHODUMP_EXE, {card.string()}).out.starts_with(text.out));

    // Added after the loop, so only the batch run sees them. Both feed the batch's skipped and
    // failed documents to the schema check.
    std::ofstream(folder / "kinds" / "note.txt") << "not a download\n";
    std::ofstream(folder / "kinds" / "broken.ddd", std::ios::binary) << std::string("\x76\x21\x00\x00", 4);
    const auto batch = tachosynth::RunTool(TACHODUMP_EXE, {"--jsonl", (folder / "kinds").string()});
    // The broken file makes the batch end with exit 2, yet its JSONL output is still validated.
    EXPECT_EQ(batch.exitCode, 2) << batch.err;
    // The .jsonl ending makes the script read the batch one line per document.
    std::ofstream(folder / "batch.jsonl") << batch.out;
    args.push_back((folder / "batch.jsonl").string());
    const auto check = tachosynth::RunTool("/usr/bin/python3", args);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

}  // namespace
}  // namespace tachodump
