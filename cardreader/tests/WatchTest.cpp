// corvane-cardreader --watch against a real pcscd with the virtual reader:
// cards put in one after the other (card-simulator started with another
// file each time), one pulled out in the middle of its reading, the PC/SC
// service and its reader going away and coming back, and the end on SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CardFiling.h"
#include "CardInReader.h"
#include "CardSynth.h"
#include "TestRegistry.h"
#include "platform/process/Process.h"

namespace cardreader::test {
namespace {

namespace fs = std::filesystem;
using tachosynth::CardKind;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(p));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CardInReader::ReaderAvailable()) GTEST_SKIP() << "needs scripts/with-card-reader";
        root_ = fs::temp_directory_path() / ("watch-test-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A generated card file; `days`: its days of activity.
    fs::path Card(CardKind kind, std::uint32_t seed, tachosynth::Bytes& content, std::size_t* days = nullptr) {
        tachosynth::CardSynthOptions o;
        o.kind = kind;
        o.seed = seed;
        const tachosynth::CardSynth synth(tachosynth::TestPki::Builtin(), o);
        content = synth.File();
        if (days) *days = synth.ActivityDays().size();
        const fs::path path = root_ / ("card" + std::to_string(seed));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return path;
    }

    // Waits (at most 30 s, so that a fault fails instead of hanging) until
    // the file holds `count` lines, or some line contains `text`.
    static bool WaitFor(const fs::path& file, std::size_t count, const std::string& text = {}) {
        for (int i = 0; i < 3000; ++i) {
            const std::string content = ReadText(file);
            if (text.empty() ? Lines(file).size() >= count : content.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Stops or starts the PC/SC service of scripts/with-card-reader: its
    // reader goes away or comes back. True once done.
    static bool Service(const std::string& request) {
        const char* control = std::getenv("CORVANE_READER_CONTROL");
        const char* answer = std::getenv("CORVANE_READER_CONTROL_ANSWER");
        if (!control || !answer) return false;
        fs::remove(answer);
        std::ofstream(control) << request << std::endl;
        return WaitFor(answer, 0, request == "stop" ? "stopped" : "started");
    }

    // How often the text occurs in the file.
    static std::size_t Count(const fs::path& file, const std::string& text) {
        const std::string content = ReadText(file);
        std::size_t n = 0;
        for (auto at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++n;
        return n;
    }

    fs::path root_;
};

TEST_F(WatchTest, FilesEachCardPutInAndSurvivesCardsPulledOut) {
    const tachosynth::ScopedTestRegistry registry;  // the test roots, for the signature state
    corvane::platform::ProcessOptions options;
    options.stdoutFile = root_ / "lines.txt";
    options.stderrFile = root_ / "log.txt";
    auto watch = corvane::platform::Process::Start(
        {CORVANE_CARDREADER, "--watch", "--out", (root_ / "out").string(), "--command-timeout", "5"}, options);
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(WaitFor(root_ / "log.txt", 0, "\" ready")) << ReadText(root_ / "log.txt");

    tachosynth::Bytes driver, workshop, company;
    std::size_t days = 0;
    const fs::path driverFile = Card(CardKind::Driver, 11, driver, &days);
    const fs::path workshopFile = Card(CardKind::Workshop, 12, workshop);
    const fs::path companyFile = Card(CardKind::Company, 13, company);
    {
        CardInReader card(driverFile);
        ASSERT_TRUE(WaitFor(root_ / "lines.txt", 1)) << ReadText(root_ / "log.txt");
    }
    {
        // Pulled out in the middle of Driver_Activity_Data.
        CardInReader card(workshopFile, {"--remove-after", "60"});
        ASSERT_TRUE(WaitFor(root_ / "lines.txt", 2)) << ReadText(root_ / "log.txt");
    }
    {
        CardInReader card(companyFile);
        ASSERT_TRUE(WaitFor(root_ / "lines.txt", 3)) << ReadText(root_ / "log.txt");
    }
    // The service and its reader go away and come back; the watch finds the
    // reader again and reads the next card.
    const std::size_t ready = Count(root_ / "log.txt", "\" ready");
    ASSERT_TRUE(Service("stop"));
    ASSERT_TRUE(WaitFor(root_ / "log.txt", 0, "\" gone")) << ReadText(root_ / "log.txt");
    ASSERT_TRUE(Service("start"));
    for (int i = 0; i < 3000 && Count(root_ / "log.txt", "\" ready") < 2 * ready; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Count(root_ / "log.txt", "\" ready"), 2 * ready) << ReadText(root_ / "log.txt");
    tachosynth::Bytes second;
    {
        CardInReader card(Card(CardKind::Driver, 14, second));
        ASSERT_TRUE(WaitFor(root_ / "lines.txt", 4)) << ReadText(root_ / "log.txt");
    }
    watch.Kill(SIGTERM);
    const auto end = watch.Wait(std::chrono::seconds(20));
    EXPECT_EQ(end.outcome, corvane::platform::ProcessResult::Outcome::Exited);
    EXPECT_EQ(end.exitCode, 0) << ReadText(root_ / "log.txt");

    const auto lines = Lines(root_ / "lines.txt");
    ASSERT_EQ(lines.size(), 4u) << ReadText(root_ / "lines.txt");
    const CardIdentity driverId = IdentityOf(driver), companyId = IdentityOf(company);
    EXPECT_EQ(lines[0].find("Virtual PCD 00 00: " + driverId.surname + " " + driverId.firstNames + ", card " +
                            driverId.number + ", " +
                            std::to_string(days) +
                            " days, signatures valid (test keys) -> "),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Virtual PCD 00 00: card not read: the card was removed or stopped answering");
    EXPECT_EQ(lines[2].find("Virtual PCD 00 00: " + companyId.body + ", card " + companyId.number +
                            ", 0 days, signatures valid (test keys) -> "),
              0u)
        << lines[2];
    EXPECT_NE(lines[3].find(", card " + IdentityOf(second).number + ", "), std::string::npos) << lines[3];

    // The three cards read, whole; nothing else in the folder.
    std::vector<tachosynth::Bytes> filed;
    for (const auto& e : fs::directory_iterator(root_ / "out")) {
        const std::string text = ReadText(e.path());
        filed.emplace_back(text.begin(), text.end());
        EXPECT_EQ(e.path().extension(), ".ddd") << e.path();
    }
    ASSERT_EQ(filed.size(), 3u);
    for (const tachosynth::Bytes& card : {driver, company, second})
        EXPECT_EQ(std::count(filed.begin(), filed.end(), card), 1);
}

// The children of a process: the runs the watch started.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::istringstream stat(ReadText(e.path() / "stat"));
        std::string pid, comm, state;
        pid_t ppid = 0;
        // pid (comm) state ppid: comm has no blanks for our programs.
        if (stat >> pid >> comm >> state >> ppid && ppid == parent) children.push_back(std::stoi(pid));
    }
    return children;
}

// SIGTERM while a card that has stopped answering is being read: the watch
// breaks the run off and ends with 0 at once, nothing filed; cards that
// could not be read are reported, a missing archive program too.
TEST_F(WatchTest, EndsCleanlyDuringAReading) {
    corvane::platform::ProcessOptions options;
    options.stdoutFile = root_ / "lines.txt";
    options.stderrFile = root_ / "log.txt";
    options.environment = {{"PATH", root_.string()}};  // no corvane-archive there
    // Only the first of the virtual reader's two slots.
    auto watch = corvane::platform::Process::Start({CORVANE_CARDREADER, "--watch", "--reader", "Virtual PCD 00 00", "--out",
                                                    (root_ / "out").string(), "--archive=" + (root_ / "archive.db").string()},
                                                   options);
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(WaitFor(root_ / "log.txt", 0, "\" ready")) << ReadText(root_ / "log.txt");
    EXPECT_EQ(Count(root_ / "log.txt", "\" ready"), 1u) << ReadText(root_ / "log.txt");
    tachosynth::Bytes first, mute;
    {
        CardInReader card(Card(CardKind::Control, 21, first));
        ASSERT_TRUE(WaitFor(root_ / "lines.txt", 1)) << ReadText(root_ / "log.txt");
    }
    EXPECT_NE(Lines(root_ / "lines.txt")[0].find("; not archived: corvane-archive could not be run: "), std::string::npos)
        << ReadText(root_ / "lines.txt");
    fs::remove_all(root_ / "out");
    fs::create_directories(root_ / "out");

    CardInReader card(Card(CardKind::Driver, 22, mute), {"--mute-after", "5"});
    for (int i = 0; i < 3000 && ChildrenOf(watch.Pid()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(ChildrenOf(watch.Pid()).empty());
    watch.Kill(SIGTERM);
    const auto end = watch.Wait(std::chrono::seconds(15));
    EXPECT_EQ(end.outcome, corvane::platform::ProcessResult::Outcome::Exited);
    EXPECT_EQ(end.exitCode, 0) << ReadText(root_ / "log.txt");
    EXPECT_EQ(Lines(root_ / "lines.txt").size(), 1u);
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
}

}  // namespace
}  // namespace cardreader::test
