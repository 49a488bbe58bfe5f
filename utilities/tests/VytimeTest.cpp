// The vytime program, run as a process.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

// POSIX declares environ without a header, and it is needed to copy the test's own environment
// into the child.
extern char** environ;

namespace VYUtilities::test {
namespace {

// code stays -1 when the spawn fails or the child does not exit normally.
struct ToolRun {
    int code = -1;
    std::string out, err;
};

// vytime with `args`, TZ and the registry file set for it alone.
ToolRun Vytime(const std::vector<std::string>& args, const std::string& tz, const std::filesystem::path& registry,
           const TempFolder& folder) {
    // stdout and stderr go to files in the folder and are truncated on each run, so every call
    // reads only its own output.
    const auto outFile = folder.Path() / "out", errFile = folder.Path() / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The test's TZ and CORVANE_REGISTRY come first, and inherited copies of them are dropped, so
    // the child sees only the test's values.
    std::vector<std::string> env{"TZ=" + tz, "CORVANE_REGISTRY=" + registry.string()};
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        if (!var.starts_with("TZ=") && !var.starts_with("CORVANE_REGISTRY=")) env.emplace_back(var);
    }
    // VYTIME_PATH is both argv[0] and the path that posix_spawn runs.
    std::vector<std::string> argv{VYTIME_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers point into the strings of v, so argv and env must stay alive and unchanged
    // until posix_spawn returns.
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argp = pointers(argv), envp = pointers(env);
    pid_t pid = 0;
    ToolRun run;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns code -1 with empty output.
    if (spawned != 0) return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal also reports -1.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::filesystem::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

class VytimeTest : public ::testing::Test {
protected:
    // The registry path names a file this fixture never writes.
    ToolRun Tzdata(const std::vector<std::string>& args, const std::string& tz = "Europe/Berlin") {
        return Vytime(args, tz, folder_.Path() / "none.reg", folder_);
    }
    TempFolder folder_;
};

TEST_F(VytimeTest, ConvertsInTheCurrentZone) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"to-local", "2025-07-01T12:00:00"}, "2025-07-01T14:00:00\n"},
        {{"to-local", "2025-03-30T01:00:00"}, "2025-03-30T03:00:00\n"},
        {{"to-utc", "2025-01-15T12:00:00"}, "2025-01-15T11:00:00\n"},
        {{"dst", "2025-07-01T12:00:00"}, "true\n"},
        {{"dst", "2025-12-01T12:00:00"}, "false\n"},
    };
    for (const Case& k : cases) {
        const ToolRun run = Tzdata(k.args);
        EXPECT_EQ(run.code, 0) << k.args[0] << " " << run.err;
        EXPECT_EQ(run.out, k.out) << k.args[0] << " " << k.args[1];
    }
}

TEST_F(VytimeTest, ListsZonesAndTakesOneByPosition) {
    const ToolRun list = Tzdata({"list"}, "Australia/Sydney");
    ASSERT_EQ(list.code, 0) << list.err;
    // Each line is "index[*]\tdisplay"; the '*' marks the current zone, and the text before the
    // tab is the index that --zone takes.
    std::istringstream lines(list.out);
    std::string line, selected, newYork;
    while (std::getline(lines, line)) {
        if (line.find('*') != std::string::npos) selected = line;
        if (line.ends_with("\t(UTC-05:00) America/New_York")) newYork = line.substr(0, line.find('\t'));
    }
    EXPECT_TRUE(selected.ends_with("*\t(UTC+10:00) Australia/Sydney")) << selected;
    ASSERT_FALSE(newYork.empty());
    const ToolRun run = Tzdata({"--zone", newYork, "to-local", "2025-07-01T12:00:00"}, "Australia/Sydney");
    // New York is at -04:00 in July, so 12:00Z becomes 08:00.
    EXPECT_EQ(run.out, "2025-07-01T08:00:00\n") << run.err;
}

TEST_F(VytimeTest, TakesZoneNamesAndNow) {
    // --zone takes precedence over TZ (Sydney here).
    const ToolRun named = Tzdata({"--zone", "Europe/Berlin", "to-local", "2025-07-01T12:00:00"}, "Australia/Sydney");
    EXPECT_EQ(named.out, "2025-07-01T14:00:00\n") << named.err;
    // New York is 4 or 5 hours behind UTC, whatever the date.
    const ToolRun now = Tzdata({"--zone", "America/New_York", "now"}, "Europe/Berlin");
    EXPECT_EQ(now.code, 0) << now.err;
    EXPECT_TRUE(std::regex_match(now.out, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d -0[45]:00\n)"))) << now.out;
    const ToolRun utc = Tzdata({"to-utc", "now"}, "UTC");
    EXPECT_EQ(utc.code, 0) << utc.err;
    for (const char* option : {"--help", "--version"}) {
        const ToolRun run = Tzdata({option});
        EXPECT_EQ(run.code, 0);
        EXPECT_NE(run.out.find("vytime"), std::string::npos) << option;
    }
}

TEST_F(VytimeTest, UsesWindowsZonesGivenInTheRegistryFile) {
    const auto reg = folder_.Path() / "zones.reg";
    // The registry file holds only these two Windows zones, with Sydney's as the current one, so
    // the list shows just them and TZ has no effect on the result.
    WriteFile(reg, RegFileText({WEurope(), AusEastern()}, "6.1", CurrentOf(AusEastern())));
    const ToolRun list = Vytime({"list"}, "Europe/Berlin", reg, folder_);
    EXPECT_EQ(list.out, "0\t" + WEurope().display + "\n1*\t" + AusEastern().display + "\n");
    // In January Sydney is at +11:00, so 12:00Z becomes 23:00.
    EXPECT_EQ(Vytime({"to-local", "2025-01-15T12:00:00"}, "UTC", reg, folder_).out, "2025-01-15T23:00:00\n");
}

TEST_F(VytimeTest, RejectsWrongUse) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    // In these cases a usage error exits with 2 and a failed conversion with 1, and stdout stays
    // empty; 2025-02-30 is rejected as a date.
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"to-local"}, 2, "usage"},
        {{"to-local", "2025-02-30T00:00:00"}, 2, "not a date"},
        {{"--zone", "x", "dst", "2025-01-01T00:00:00"}, 2, "usage"},
        {{"--zone", "100000", "dst", "2025-01-01T00:00:00"}, 1, "error 380"},
        {{"--zone", "0", "list"}, 2, "usage"},
        {{"convert", "2025-01-01T00:00:00"}, 2, "usage"},
    };
    for (const Case& k : cases) {
        const ToolRun run = Tzdata(k.args);
        EXPECT_EQ(run.code, k.code) << run.err;
        EXPECT_NE(run.err.find(k.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace VYUtilities::test
