/*
 * Checks the .reg text reader and writer on text held in memory. ParseRegFile turns a regedit
 * export into a RegDocument of keys and named values, and FormatRegFile turns a document back into
 * text. The tests check the results through Find lookups, exact text prefixes and a
 * write-then-read round trip. Text that fails must throw a RegistryError that carries the file
 * path and the 1-based line.
 */
#include "platform/registry/RegFileFormat.h"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane::platform {
namespace {

// The text is handed in directly, so this path only has to reappear in errors, as the corrupt-text
// test checks with its ", line N" message.
const std::filesystem::path kFile = "/etc/test.reg";

// Records a missing key or value as a test failure but still returns an empty RegValue, so the
// caller's comparison fails too instead of dereferencing null.
RegValue ValueOf(const RegDocument& doc, std::string_view key, std::string_view name) {
    const RegKey* k = doc.Find(key);
    EXPECT_NE(k, nullptr) << key;
    const RegEntry* e = k ? k->Find(name) : nullptr;
    EXPECT_NE(e, nullptr) << name;
    return e ? e->value : RegValue{};
}

TEST(RegFileFormat, ReadsRegeditExportWithBomCrlfContinuationAndDefault) {
    std::string text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; exported\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n"
        "@=\"default text\"\r\n"
        "\"LogFile\"=\"/var/log/corvane\\\\x \\\"quoted\\\".log\"\r\n"
        "\"DWTage\"=dword:0000001e\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  ff,0A\r\n"
        "\"Empty\"=hex:\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n"
        "\"TwoLines\"=\"a\r\nb\"\r\n";
    RegDocument doc = ParseRegFile(text, kFile);
    // Spelled in a different case from the section line, so these lookups check that key paths,
    // and below value names, match without regard to case.
    const std::string corvane = "hkey_local_machine\\SOFTWARE\\veyra\\veyra-corvane";
    EXPECT_EQ(ValueOf(doc, corvane, ""), RegValue(std::string("default text")));
    EXPECT_EQ(ValueOf(doc, corvane, "logfile"), RegValue(std::string("/var/log/corvane\\x \"quoted\".log")));
    // dword digits are hex: 0x1e is 1*16 + 14 = 30.
    EXPECT_EQ(ValueOf(doc, corvane, "DWTAGE"), RegValue(std::uint32_t{30}));
    // The backslash ends the line but not the value: the next line, after its leading blanks, adds
    // ff and 0A.
    EXPECT_EQ(ValueOf(doc, corvane, "Blob"), RegValue(std::vector<std::uint8_t>{1, 2, 0xFF, 0x0A}));
    EXPECT_EQ(ValueOf(doc, corvane, "Empty"), RegValue(std::vector<std::uint8_t>{}));
    // A line break inside quotes belongs to the text, byte for byte.
    EXPECT_EQ(ValueOf(doc, "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph", "TwoLines"),
              RegValue(std::string("a\r\nb")));
}

TEST(RegFileFormat, WritesRegeditLayoutAndReadsItBack) {
    RegDocument doc;
    RegKey& key = doc.Obtain("HKEY_CURRENT_USER\\Software\\Veyra");
    key.Set("Path", std::string("C:\\x \"y\""));
    key.Set("Count", std::uint32_t{0xDEADBEEF});
    key.Set("", std::string("dflt"));
    // Each byte is i*7 cut to 8 bits, so the pattern wraps, e.g. i = 40 gives 280 - 256 = 24.
    std::vector<std::uint8_t> blob(200);
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 7);
    key.Set("Blob", blob);
    // A value name holding a line break and quotes, and a text holding CR LF, must survive writing
    // and reading back unchanged.
    doc.Obtain("HKEY_CURRENT_USER\\Software\\Veyra\\Sub").Set("multi\nline \"name\"", std::string("v\r\nw"));

    // The writer ends lines with a bare \n, as the expected head shows, and lists values in the
    // order they were set, writing the default as @.
    std::string text = FormatRegFile(doc);
    const std::string head =
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Veyra]\n"
              "\"Path\"=\"C:\\\\x \\\"y\\\"\"\n"
              "\"Count\"=dword:deadbeef\n"
              "@=\"dflt\"\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Long hex values wrap within 80 columns, continuation lines indented by two blanks.
    std::istringstream lines(text);
    int continuations = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("  ", 0) == 0) ++continuations;
    }
    // 200 bytes written as "xx," take about 600 characters; at no more than 80 per line that needs
    // about eight lines, so more than five continuations.
    EXPECT_GT(continuations, 5);

    RegDocument back = ParseRegFile(text, kFile);
    // Compared by index, so the reader must give keys and values back in the writer's order, not
    // merely as the same set.
    ASSERT_EQ(back.keys.size(), 2u);
    for (std::size_t k = 0; k < doc.keys.size(); ++k) {
        EXPECT_EQ(back.keys[k].path, doc.keys[k].path);
        ASSERT_EQ(back.keys[k].values.size(), doc.keys[k].values.size());
        for (std::size_t v = 0; v < doc.keys[k].values.size(); ++v) {
            EXPECT_EQ(back.keys[k].values[v].name, doc.keys[k].values[v].name);
            EXPECT_EQ(back.keys[k].values[v].value, doc.keys[k].values[v].value);
        }
    }
}

// A byte-order mark, blank lines or the header alone give no keys and no error.
TEST(RegFileFormat, EmptyOrBlankTextIsEmptyDocument) {
    for (std::string text : {"", "\xEF\xBB\xBF", " \r\n\n", "Windows Registry Editor Version 5.00\r\n"}) {
        EXPECT_TRUE(ParseRegFile(text, kFile).keys.empty()) << text;
    }
}

TEST(RegFileFormat, CorruptTextNamesFileAndLine) {
    const std::string h = "Windows Registry Editor Version 5.00\n\n";
    const std::string k = "[HKEY_LOCAL_MACHINE\\Software]\n";
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"REGEDIT4\n", 1},
        {"\n\nWindows Registry Editor Version 4.00\n", 3},
        {h + "\"A\"=\"x\"\n", 3},                         // value before any key
        {h + "[HKEY_LOCAL_MACHINE\\Software\n", 3},       // no closing bracket
        {h + "[]\n", 3},
        {h + "[-HKEY_LOCAL_MACHINE\\Software]\n", 3},
        {h + k + "\"A\"=\"unterminated\n\n", 4},           // reported where it ends
        {h + k + "\"A\"=\"bad \\n escape\"\n", 4},
        {h + k + "\"A\" \"x\"\n", 4},
        {h + k + "\"A\"=dword:123456789\n", 4},
        {h + k + "\"A\"=dword:\n", 4},
        {h + k + "\"A\"=dword:12 trailing\n", 4},
        {h + k + "\"A\"=hex:01,zz\n", 4},
        {h + k + "\"A\"=hex:0102\n", 4},
        {h + k + "\"A\"=hex:01,\n", 4},
        {h + k + "\"A\"=hex:01,\\ x\n", 4},
        {h + k + "\"A\"=hex:01,\\\n\"B\"=dword:1\n", 5},
        {h + k + "\"A\"=hex(2):41,00\n", 4},
        {h + k + "\"A\"=-\n", 4},
        {h + k + "\"A\"=text\n", 4},
        {h + k + "garbage\n", 4},
    };
    // ADD_FAILURE lets the loop go on, so one accepted case does not hide the others.
    for (const auto& c : cases) {
        try {
            ParseRegFile(c.text, kFile);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.File(), kFile);
            EXPECT_EQ(e.Line(), c.line) << c.text << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find("/etc/test.reg, line " + std::to_string(c.line)), std::string::npos)
                << e.what();
        }
    }
}

// [A\B] and [a\b] are one key: the first spelling of the path and of value x stays, the later
// dword 2 replaces 1, and y is appended after x.
TEST(RegFileFormat, RepeatedKeysMergeAndLaterValuesWin) {
    RegDocument doc = ParseRegFile(
        "Windows Registry Editor Version 5.00\n[A\\B]\n\"x\"=dword:1\n[a\\b]\n\"X\"=dword:2\n\"y\"=\"t\"\n", kFile);
    ASSERT_EQ(doc.keys.size(), 1u);
    EXPECT_EQ(doc.keys[0].path, "A\\B");
    ASSERT_EQ(doc.keys[0].values.size(), 2u);
    EXPECT_EQ(doc.keys[0].values[0].name, "x");
    EXPECT_EQ(doc.keys[0].values[0].value, RegValue(std::uint32_t{2}));
}

}  // namespace
}  // namespace corvane::platform
