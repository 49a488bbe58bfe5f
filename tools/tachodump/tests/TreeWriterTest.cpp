// The streaming writers against nlohmann's serialisation of the same
// document: pretty and compact JSON byte for byte, text lines as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TestRegistry.h"
#include "SyntheticKinds.h"
#include "ToolRun.h"
#include "TreeWriter.h"

namespace tachodump {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Both writers receive the same calls. The expected document is an ordered_json, which keeps
// insertion order, so its dump(2) and dump() must equal the pretty and compact output byte for
// byte, each followed by a newline.
TEST(JsonTreeWriter, WritesWhatNlohmannWrites) {
    // The texts cover the empty string, quote and backslash escapes, control characters, DEL, and
    // multi-byte UTF-8 up to four bytes. The explicit length 17 is needed because the literal
    // holds a NUL, where construction from a plain pointer would stop.
    const std::vector<std::string> texts = {"", "plain", "quote \" back \\ slash", "tab\tline\nfeed\rcr\b\f",
                                            std::string("nul \0 and \x1F and \x7F", 17), "Зубов", "€ 😀"};
    BufferedOutput pretty, compact;
    JsonTreeWriter p(pretty, true), c(compact, false);
    Json expected = Json::object();
    for (TreeWriter* w : {static_cast<TreeWriter*>(&p), static_cast<TreeWriter*>(&c)}) {
        w->Begin("Empty");
        w->End();
        w->BeginList("EmptyList");
        w->EndList();
        w->BeginList("Texts");
        // Inside a list the name given to Text is dropped; the expected "Texts" array holds only
        // the strings.
        for (const auto& text : texts) w->Text("ignored", text);
        w->EndList();
        w->Begin("Values");
        w->Number("Min", INT64_MIN);
        w->Number("Max", INT64_MAX);
        w->Boolean("Yes", true);
        w->Null("Nothing");
        // Code writes an object with "Value" and "Text" members, as the expected "Coded" entry
        // shows.
        w->Code("Coded", 13, "Deutschland");
        w->BeginList("Nested");
        // Items inside a list are opened with empty names, so they appear as an unnamed object and
        // an unnamed array.
        w->Begin("");
        w->Number("N", 0);
        w->End();
        w->BeginList("");
        w->EndList();
        w->EndList();
        w->End();
        w->Finish();
    }
    expected["Empty"] = Json::object();
    expected["EmptyList"] = Json::array();
    expected["Texts"] = texts;
    expected["Values"] = {{"Min", INT64_MIN},
                          {"Max", INT64_MAX},
                          {"Yes", true},
                          {"Nothing", nullptr},
                          {"Coded", {{"Value", 13}, {"Text", "Deutschland"}}},
                          {"Nested", Json::array({Json{{"N", 0}}, Json::array()})}};
    EXPECT_EQ(pretty.Take(), expected.dump(2) + "\n");
    EXPECT_EQ(compact.Take(), expected.dump() + "\n");
}

TEST(JsonTreeWriter, BrokenUtf8BecomesReplacementCharacters) {
    BufferedOutput out;
    JsonTreeWriter w(out, false);
    w.Text("T", "a\xFF" "b\xC3" "\xE2\x82" "c\xED\xA0\x80");  // stray, cut, surrogate
    w.Finish();
    const std::string r = "\xEF\xBF\xBD";
    // In the expected text, the stray byte yields one replacement character, the cut sequences
    // after "b" yield three in all, and the encoded surrogate yields one per byte.
    EXPECT_EQ(out.Take(), "{\"T\":\"a" + r + "b" + r + r + r + "c" + r + r + r + "\"}\n");
}

// In text form, list items are numbered from [1]. A Code prints its value with the text in
// parentheses, or the value alone when the text is empty. Null prints "(none)", and an empty Text
// leaves only the name and colon.
TEST(TextTreeWriter, IndentsAndNumbersListItems) {
    BufferedOutput out;
    TextTreeWriter w(out);
    w.Begin("Vu");
    w.BeginList("Days");
    w.Number("x", 7);
    w.Code("y", -1, "");
    w.Code("z", 13, "Germany");
    w.EndList();
    w.Null("None");
    w.Text("Empty", "");
    w.End();
    w.Finish();
    EXPECT_EQ(out.Take(), "Vu:\n  Days:\n    [1]: 7\n    [2]: -1\n    [3]: 13 (Germany)\n  None: (none)\n  Empty:\n");
}

// Whole dumps of every synthetic kind: the pretty document is what nlohmann
// makes of it again, and the compact one is the same document on one line.
// The lean one is the compact one with each code object {"Value", "Text"}
// replaced by its number: nothing else left out.
TEST(TachodumpJson, PrettyCompactAndLeanAreTheSameDocument) {
    const tachosynth::ScopedTestRegistry registry(tachosynth::TestPki::Builtin());
    // The lambda recurses by being passed itself as self. Any object with exactly two members,
    // "Value" and "Text", is replaced by its Value, so {"Value":13,"Text":"Deutschland"} becomes
    // 13. Every other object or array is walked member by member.
    const auto unwrapCodes = [](auto& self, Json& j) -> void {
        if (j.is_object() && j.size() == 2 && j.contains("Value") && j.contains("Text")) {
            j = Json(j["Value"]);
            return;
        }
        if (j.is_structured())
            for (auto& child : j) self(self, child);
    };
    // The kinds are written into a "kinds" folder beside the scoped registry, with its settings in
    // effect.
    for (const fs::path& file : WriteSyntheticKinds(registry.Path().parent_path() / "kinds")) {
        const auto pretty = tachosynth::RunTool(TACHODUMP_EXE, {"--json", file.string()});
        const auto compact = tachosynth::RunTool(TACHODUMP_EXE, {"--json", "--compact", file.string()});
        const auto lean = tachosynth::RunTool(TACHODUMP_EXE, {"--json=lean", file.string()});
        const std::string name = file.filename().string();
        ASSERT_EQ(pretty.exitCode, 0) << name << pretty.err;
        ASSERT_EQ(compact.exitCode, 0) << name << compact.err;
        ASSERT_EQ(lean.exitCode, 0) << name << lean.err;
        Json document = Json::parse(pretty.out);
        // Reparsing the pretty output and dumping it with nlohmann must reproduce it exactly, on
        // every real document kind.
        EXPECT_EQ(pretty.out, document.dump(2) + "\n") << name;
        EXPECT_EQ(compact.out, document.dump() + "\n") << name;
        // The parsed document must have more than one top-level member.
        EXPECT_GT(document.size(), 1u) << name;
        unwrapCodes(unwrapCodes, document);
        EXPECT_EQ(lean.out, document.dump() + "\n") << name;
        // Lean must be strictly shorter than compact, which requires every kind to contain at
        // least one code object.
        EXPECT_LT(lean.out.size(), compact.out.size()) << name;
    }
}

}  // namespace
}  // namespace tachodump
