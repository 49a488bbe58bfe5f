// corvane-download against the vu-simulator program: both real processes
// on a pseudo-terminal, on a clock ten times faster than the wall.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "SimulatorProcess.h"
#include "CardSynth.h"
#include "TestRegistry.h"
#include "card/Card.h"
#include "container/Container.h"
#include "platform/process/Process.h"
#include "port/SerialPort.h"
#include "vu/Vu.h"
#include "vu2/VuValidation.h"

namespace {

namespace fs = std::filesystem;

struct DownloadRun {
    int exitCode = -1;
    std::vector<fs::path> files;
    std::vector<std::string> marks;  // what follows each path on its line ("incomplete: ...")
    std::string err;                 // standard error
};

// One terminal pair of the test's own, for ports the simulator does not serve.
struct Pty {
    Pty() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    int master = -1, slave = -1;
    std::string path;
};

class CorvaneDownload : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvane-download-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("CORVANE_CLOCK_SPEEDUP", "10", 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Argv(const std::string& port, const std::vector<std::string>& options) const {
        std::vector<std::string> argv{CORVANE_DOWNLOAD_PROGRAM, "--port", port, "--out", (dir_ / "out").string()};
        if (verbose_) argv.push_back("-v");
        argv.insert(argv.end(), options.begin(), options.end());
        return argv;
    }
    corvane::platform::ProcessOptions Outputs() const {
        corvane::platform::ProcessOptions o;
        o.stdoutFile = dir_ / "download.out";
        o.stderrFile = dir_ / "download.err";
        // The private temporary folder lands where the test can look for it.
        fs::create_directories(dir_ / "tmp");
        o.environment = {{"TMPDIR", (dir_ / "tmp").string()}};
        return o;
    }
    DownloadRun Collect(int exitCode) const {
        DownloadRun run{exitCode, {}, {}, ReadText(dir_ / "download.err")};
        std::ifstream out(dir_ / "download.out");
        for (std::string line; std::getline(out, line);) {
            const auto tab = line.find('\t');
            run.files.emplace_back(line.substr(0, tab));
            run.marks.push_back(tab == std::string::npos ? "" : line.substr(tab + 1));
        }
        return run;
    }
    DownloadRun Download(const std::string& port, std::vector<std::string> options,
                         std::vector<std::string> prefix = {}) {
        auto argv = Argv(port, options);
        argv.insert(argv.begin(), prefix.begin(), prefix.end());
        auto o = Outputs();
        o.timeout = std::chrono::minutes(3);
        const auto result = corvane::platform::RunProcess(argv, o);
        return Collect(result.outcome == corvane::platform::ProcessResult::Outcome::Exited ? result.exitCode : -1);
    }
    static std::string ReadText(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every regular file below the output folder.
    std::vector<fs::path> OutputFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "out", ec))
            if (e.is_regular_file()) files.push_back(e.path());
        return files;
    }
    // The end of the engine's log, for failure messages.
    std::string LogTail() const {
        const std::string text = ReadText(dir_ / "download.err");
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    static VYTachoData::Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<fs::path> WithExtension(const DownloadRun& run, const std::string& ext) {
        std::vector<fs::path> out;
        for (const auto& f : run.files)
            if (f.extension() == ext) out.push_back(f);
        return out;
    }

    fs::path dir_;
    bool verbose_ = true;  // the engine's log on standard error
    tachosynth::ScopedTestRegistry registry_;
};

TEST_F(CorvaneDownload, FirstGenerationWithCardGivesSignedFilesAndContainers) {
    // A card with small buffers: the card comes at 9600 baud.
    tachosynth::CardSynthOptions small;
    small.activityStructureLength = 2000;
    small.vehicleRecords = 10;
    small.placeRecords = 10;
    const auto cardFile = dir_ / "card.ddd";
    {
        const auto card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), small).File();
        std::ofstream(cardFile, std::ios::binary).write(reinterpret_cast<const char*>(card.data()),
                                                        static_cast<std::streamsize>(card.size()));
    }
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                        {"--gen", "1", "--days", "7", "--card-file", cardFile.string()});
    const DownloadRun run = Download(vu.Path(), {"--flags", "3F", "--days", "complete", "--baud", "115200"});
    ASSERT_EQ(run.exitCode, 0) << LogTail();
    const auto ddd = WithExtension(run, ".ddd");
    const auto dlc = WithExtension(run, ".dlc");
    ASSERT_EQ(ddd.size(), 2u);
    ASSERT_EQ(dlc.size(), 2u);

    // The card came first; its name carries the holder.
    EXPECT_EQ(ddd[0].filename().string().rfind("C_", 0), 0u) << ddd[0];
    EXPECT_EQ(ddd[0].parent_path().filename(), "EU");
    VYTachoData::Card card;
    card.setValue(Read(ddd[0]));
    ASSERT_TRUE(card.DriverCard());
    EXPECT_EQ(card.CertificateType(), 1);

    EXPECT_EQ(ddd[1].filename().string().rfind("M_", 0), 0u) << ddd[1];
    VYTachoData::Vu vuData;
    vuData.setValue(Read(ddd[1]));
    ASSERT_TRUE(vuData.Overview());
    EXPECT_TRUE(vuData.Overview()->Validation());
    EXPECT_TRUE(vuData.EventsAndFaults()->Validation());
    EXPECT_TRUE(vuData.TechnicalData()->Validation());
    EXPECT_TRUE(vuData.DetailedSpeed()->Validation());
    ASSERT_TRUE(vuData.Activities());
    EXPECT_EQ(vuData.Activities()->Count(), 7);
    for (const auto& day : *vuData.Activities()) EXPECT_TRUE(day->Validation());

    VYTachoData::Container container;
    container.setFile(Read(dlc[1]));
    ASSERT_TRUE(container.Vu());
    EXPECT_EQ(container.Vu()->Activities()->Count(), 7);
    for (const auto& f : run.files) EXPECT_TRUE(fs::exists(f)) << f;
    // Nothing raw is left over.
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".dlc") << entry.path();
}

// Generation 2 and 3: the .ddd is the standard download file, the TREPs
// joined as the VU sent them, every block signed under the test root.
TEST_F(CorvaneDownload, LaterGenerationsGiveTheStandardDownloadFile) {
    for (const std::string gen : {"2", "3"}) {
        vusim::testing::SimulatorProcess vu(dir_ / ("sim" + gen + ".out"), {"--gen", gen, "--days", "3", "--no-card"});
        const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--out", (dir_ / ("out" + gen)).string()});
        ASSERT_EQ(run.exitCode, 0) << LogTail();
        const auto ddd = WithExtension(run, ".ddd");
        const auto dlc = WithExtension(run, ".dlc");
        ASSERT_EQ(ddd.size(), 1u);
        ASSERT_EQ(dlc.size(), 1u);
        const auto download = Read(ddd[0]);
        ASSERT_GE(download.size(), 2u);
        EXPECT_EQ(download[0], 0x76);
        EXPECT_EQ(download[1], gen == "2" ? 0x21 : 0x31);
        const auto decoded = VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const VYTachoData::Bytes>(download));
        EXPECT_EQ(decoded.Blocks().size(), 4u + 3u) << "overview, three days, events, speed, technical data";
        for (const auto& line : VYTachoData::Gen2::Validate(decoded)) {
            EXPECT_TRUE(line.result.valid) << line.block << ": " << line.result.failed;
            EXPECT_EQ(VYTachoData::RootName(line.result.root), "test");
        }
        EXPECT_GT(Read(dlc[0]).size(), download.size());
    }
}

TEST_F(CorvaneDownload, FailedTrepKeepsWhatWasFetched) {
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                        {"--gen", "1", "--days", "2", "--no-card", "--wrong-checksum", "3"});
    const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--baud", "9600"});
    EXPECT_EQ(run.exitCode, 1) << LogTail();
    const auto ddd = WithExtension(run, ".ddd");
    ASSERT_EQ(ddd.size(), 1u) << LogTail();
    // The events came last but one and failed; what followed was not asked for.
    for (const auto& mark : run.marks) EXPECT_EQ(mark, "incomplete: missing activities, events and faults, technical data");
    VYTachoData::Vu vuData;
    vuData.setValue(Read(ddd[0]));
    EXPECT_TRUE(vuData.Overview());
    EXPECT_TRUE(vuData.DetailedSpeed());
    EXPECT_FALSE(vuData.EventsAndFaults());
}

TEST_F(CorvaneDownload, PortThatCannotBeOpenedSaysWhyAtOnce) {
    Pty held, locked;
    ASSERT_FALSE(held.path.empty());
    // A second program on a port: the first holds it as the engine does.
    corvane::engine::PosixSerialPort first;
    ASSERT_EQ(first.Open(held.path, 9600, corvane::engine::Parity::None), corvane::engine::kOpenOk);
    // A port the user may not open: as root every permission check passes,
    // so the run goes as "nobody".
    ASSERT_EQ(::chmod(locked.path.c_str(), 0), 0);
    std::vector<std::string> asUser;
    if (::geteuid() == 0) asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    struct Case {
        std::string port;
        std::vector<std::string> prefix;
        std::string reason;
    } cases[] = {
        {(dir_ / "no-such-port").string(), {}, "no such device"},
        {"/dev/null", {}, "not a terminal"},
        {held.path, {}, "port busy"},
        {locked.path, asUser, "permission denied; serial ports are for members of the group dialout"},
    };
    for (const auto& c : cases) {
        const DownloadRun run = Download(c.port, {"--baud", "9600"}, c.prefix);
        if (!c.prefix.empty() && run.exitCode == -1) GTEST_SKIP() << "cannot run as another user here";
        EXPECT_EQ(run.exitCode, 2) << c.port << ": " << run.err;
        EXPECT_NE(run.err.find("cannot open port " + c.port + ": " + c.reason), std::string::npos) << run.err;
        EXPECT_TRUE(run.files.empty());
        // Nothing was tried on the line.
        EXPECT_EQ(run.err.find("Downloadbefehl gesendet"), std::string::npos);
    }
}

TEST_F(CorvaneDownload, BlocksThatDidNotComeAreNamedAndNothingUnreadableIsWritten) {
    struct Case {
        std::vector<std::string> simulator;
        std::string flags;
        std::size_t files;  // .ddd written
        std::string mark;
        std::string notFetched;
    } cases[] = {
        // The overview failed: the technical data alone is no file a reader could open.
        {{"--no-card", "--wrong-checksum", "1"}, "1F", 0, "", "overview, activities, events and faults, detailed speed, technical data"},
        {{"--no-card", "--wrong-checksum", "2"}, "1F", 1, "incomplete: missing activities", "activities"},
        // No card in slot 1: no empty raw files.
        {{"--no-card"}, "3F", 0, "", "overview, activities, events and faults, detailed speed, technical data, driver card"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "out");
        std::vector<std::string> options{"--gen", "1", "--days", "2"};
        options.insert(options.end(), c.simulator.begin(), c.simulator.end());
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out", options);
        const DownloadRun run = Download(vu.Path(), {"--flags", c.flags, "--baud", "9600"});
        EXPECT_EQ(run.exitCode, 1) << c.simulator.back() << LogTail();
        EXPECT_NE(run.err.find("not fetched: " + c.notFetched + "\n"), std::string::npos) << run.err.substr(run.err.rfind("loadTreps"));
        const auto ddd = WithExtension(run, ".ddd");
        ASSERT_EQ(ddd.size(), c.files);
        for (const auto& mark : run.marks) EXPECT_EQ(mark, c.mark);
        for (const auto& file : OutputFiles()) {
            EXPECT_TRUE(file.extension() == ".ddd" || file.extension() == ".dlc") << file;
            EXPECT_GT(fs::file_size(file), 0u) << file;
        }
    }
}

TEST_F(CorvaneDownload, FilesThatCannotBeWrittenAreErrors) {
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out", {"--gen", "1", "--days", "7", "--no-card"});
    // A disk that fills up: files end where one would grow beyond the limit,
    // set once between the largest transfer file and the whole download
    // (about 9.9 kB), once between the download file and its container.
    verbose_ = false;  // standard error is a file under the limit, too
    for (const char* limit : {"--fsize=6000", "--fsize=10050"}) {
        fs::remove_all(dir_ / "out");
        const DownloadRun full = Download(vu.Path(), {"--flags", "1F", "--baud", "115200"}, {"prlimit", limit});
        EXPECT_EQ(full.exitCode, 5) << limit << LogTail();
        EXPECT_TRUE(full.err.find("could not be written") != std::string::npos ||
                    full.err.find("cannot write") != std::string::npos)
            << full.err;
        // Nothing cut is left that looks like a download.
        for (const auto& file : OutputFiles()) {
            if (file.extension() == ".ddd") {
                VYTachoData::Vu vuData;
                vuData.setValue(Read(file));
                EXPECT_TRUE(vuData.Overview() && vuData.Activities()) << file;
            } else if (file.extension() == ".dlc") {
                VYTachoData::Container container;
                container.setFile(Read(file));
                EXPECT_TRUE(container.Vu()) << file;
            } else {
                // The raw download stays, whole, when its files could not be written.
                EXPECT_EQ(file.extension(), ".1") << file;
                EXPECT_NE(full.err.find("cannot write"), std::string::npos) << file;
            }
        }
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    }

    // An "EU" that is no folder: refused before the VU is asked anything.
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "out" / "EU") << "x";
    const DownloadRun blocked = Download(vu.Path(), {"--flags", "1F"});
    EXPECT_EQ(blocked.exitCode, 5);
    EXPECT_NE(blocked.err.find("cannot write to"), std::string::npos) << blocked.err;
    EXPECT_EQ(blocked.err.find("Downloadbefehl gesendet"), std::string::npos);
}

TEST_F(CorvaneDownload, SignalsEndTheSessionAndKeepTheCompleteCard) {
    tachosynth::CardSynthOptions small;
    small.activityStructureLength = 2000;
    small.vehicleRecords = 10;
    small.placeRecords = 10;
    const auto cardFile = dir_ / "card.ddd";
    {
        const auto card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), small).File();
        std::ofstream(cardFile, std::ios::binary).write(reinterpret_cast<const char*>(card.data()),
                                                        static_cast<std::streamsize>(card.size()));
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        fs::remove_all(dir_ / "out");
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                            {"--gen", "1", "--days", "28", "--card-file", cardFile.string()});
        auto process = corvane::platform::Process::Start(
            Argv(vu.Path(), {"--flags", "3F", "--baud", "9600", "--progress=plain"}), Outputs());
        ASSERT_TRUE(process.Started());
        // The card is complete once the VU's activities are being fetched.
        for (int i = 0; i < 3000 && ReadText(dir_ / "download.err").find("fetching TREP 2,") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        process.Kill(signal);
        const auto ended = process.Wait(std::chrono::seconds(60));
        ASSERT_EQ(int(ended.outcome), int(corvane::platform::ProcessResult::Outcome::Exited)) << signal;
        const DownloadRun run = Collect(ended.exitCode);
        EXPECT_EQ(run.exitCode, 130) << signal << LogTail();
        EXPECT_NE(run.err.find("interrupted"), std::string::npos);
        // The session was ended with the VU.
        EXPECT_NE(run.err.find("in CloseDownload()", run.err.find("Abbruch angefordert")), std::string::npos);
        // The card, and the VU's blocks before the activities, marked as such.
        const auto ddd = WithExtension(run, ".ddd");
        ASSERT_EQ(ddd.size(), 2u) << signal << LogTail();
        EXPECT_EQ(ddd[0].filename().string().rfind("C_", 0), 0u) << ddd[0];
        EXPECT_EQ(run.marks.back(), "incomplete: missing activities");
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the private temporary folder stays";
    }
}

TEST_F(CorvaneDownload, AnswersHelpVersionAndListsPorts) {
    const struct {
        std::vector<std::string> args;
        std::string extraPorts;
        std::string text;
    } cases[] = {
        {{"--help"}, "", "usage: corvane-download --port PORT --out DIR"},
        {{"--help"}, "", "CORVANE_EXTRA_PORTS"},
        {{"--version"}, "", "corvane-download 1."},
        {{"--list-ports"}, "/dev/pts/9=USB Serial Port", "/dev/pts/9\tUSB Serial Port\toffered\n"},
        // Added ports are offered whatever their description, or without one.
        {{"--list-ports"}, "/dev/pts/9=Prolific USB-to-Serial Comm Port", "/dev/pts/9\tProlific USB-to-Serial Comm Port\toffered\n"},
        {{"--list-ports"}, "/dev/pts/8", "/dev/pts/8\t(unknown adapter)\toffered\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{CORVANE_DOWNLOAD_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto o = Outputs();
        o.environment.emplace_back("CORVANE_EXTRA_PORTS", c.extraPorts);
        const auto result = corvane::platform::RunProcess(argv, o);
        EXPECT_EQ(result.exitCode, 0) << c.args[0];
        EXPECT_NE(ReadText(dir_ / "download.out").find(c.text), std::string::npos) << ReadText(dir_ / "download.out");
    }
}

// Runs one after the other into one folder, of one simulated vehicle whose
// clock stands still: each is "the same vehicle in the same minute".
TEST_F(CorvaneDownload, NoDownloadReplacesAnotherAndIncompleteOnesSaySo) {
    const struct {
        std::vector<std::string> simulator;
        std::vector<std::string> download;
        std::string name;  // of both files, as printed
    } runs[] = {
        {{}, {"--days", "complete"}, "M_20240103_2359_B-VY_3021_WVY59483311928963"},
        {{}, {"--days", "1"}, "M_20240103_2359_B-VY_3021_WVY59483311928963_2"},
        {{"--negative", "2=0x22"}, {}, "M_20240103_2359_B-VY_3021_WVY59483311928963_incomplete"},
    };
    std::vector<std::pair<fs::path, VYTachoData::Bytes>> earlier;
    for (const auto& r : runs) {
        std::vector<std::string> options{"--gen", "1", "--days", "3", "--no-card"};
        options.insert(options.end(), r.simulator.begin(), r.simulator.end());
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out", options);
        std::vector<std::string> download{"--flags", "1F"};
        download.insert(download.end(), r.download.begin(), r.download.end());
        const DownloadRun run = Download(vu.Path(), download);
        const auto dlc = WithExtension(run, ".dlc");
        const auto ddd = WithExtension(run, ".ddd");
        ASSERT_EQ(dlc.size(), 1u) << r.name << LogTail();
        ASSERT_EQ(ddd.size(), 1u) << r.name;
        EXPECT_EQ(dlc[0], dir_ / "out" / (r.name + ".dlc"));
        EXPECT_EQ(ddd[0], dir_ / "out" / "EU" / (r.name + ".ddd"));
        // What earlier runs filed is still there, unchanged.
        for (const auto& [file, content] : earlier) EXPECT_EQ(Read(file), content) << file;
        earlier.emplace_back(dlc[0], Read(dlc[0]));
        earlier.emplace_back(ddd[0], Read(ddd[0]));
    }
    EXPECT_GT(earlier[1].second.size(), earlier[3].second.size()) << "three days, then one";
    EXPECT_EQ(OutputFiles().size(), 6u);
}

// A second-generation VU that answers once through noise, or refuses one
// block: the download goes on, files what came and names what was refused.
TEST_F(CorvaneDownload, DownloadsRecoverFromNoiseAndRefusals) {
    const struct {
        std::string gen;
        std::vector<std::string> simulator;
        int exitCode;
        std::string mark;     // after each printed path
        std::string refusal;  // on standard error
    } cases[] = {
        {"2", {"--noise", "1"}, 0, "", ""},
        {"3", {"--noise", "1"}, 0, "", ""},
        {"3", {"--negative", "33=0x22"}, 1, "incomplete: missing events and faults",
         "the VU refused events and faults (TREP 33h) with code 22h (conditions not correct)\n"},
        {"3", {"--negative", "35=0x22"}, 1, "incomplete: missing technical data",
         "the VU refused technical data (TREP 35h) with code 22h (conditions not correct)\n"},
        {"2", {"--negative", "22=0x10"}, 1, "incomplete: missing activities",
         "the VU refused activities (TREP 22h) with code 10h (general reject)\n"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "out");
        std::vector<std::string> options{"--gen", c.gen, "--days", "2", "--no-card"};
        options.insert(options.end(), c.simulator.begin(), c.simulator.end());
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out", options);
        const DownloadRun run = Download(vu.Path(), {"--flags", "1F"});
        const std::string what = "gen " + c.gen + " " + c.simulator[0] + " " + c.simulator[1];
        EXPECT_EQ(run.exitCode, c.exitCode) << what << LogTail();
        const auto ddd = WithExtension(run, ".ddd");
        ASSERT_EQ(ddd.size(), 1u) << what << LogTail();
        for (const auto& mark : run.marks) EXPECT_EQ(mark, c.mark) << what;
        if (!c.refusal.empty()) {
            EXPECT_NE(run.err.find("corvane-download: " + c.refusal), std::string::npos) << what;
        }
        EXPECT_EQ(run.err.find("did not answer"), std::string::npos) << what;
        // Every block that came is in the file, signed and valid.
        const auto decoded =
            VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const VYTachoData::Bytes>(Read(ddd[0])));
        const std::size_t blocks = 4u + 2u - (c.exitCode ? (c.mark.find("activities") != std::string::npos ? 2 : 1) : 0);
        EXPECT_EQ(decoded.Blocks().size(), blocks) << what;
        for (const auto& line : VYTachoData::Gen2::Validate(decoded)) EXPECT_TRUE(line.result.valid) << what << line.block;
    }
}

// Ctrl-C twice waits for the run to end properly; a third signal ends at
// once but still takes the private temporary folder (driver-card data) along.
TEST_F(CorvaneDownload, RepeatedSignalsWaitForCleanupOrForceIt) {
    tachosynth::CardSynthOptions small;
    small.activityStructureLength = 2000;
    small.vehicleRecords = 10;
    small.placeRecords = 10;
    const auto cardFile = dir_ / "card.ddd";
    {
        const auto card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), small).File();
        std::ofstream(cardFile, std::ios::binary).write(reinterpret_cast<const char*>(card.data()),
                                                        static_cast<std::streamsize>(card.size()));
    }
    // Signals of different kinds, so that none merges with one still pending.
    const std::vector<int> kinds = {SIGTERM, SIGINT, SIGHUP};
    for (std::size_t signals : {2u, 3u}) {
        fs::remove_all(dir_ / "out");
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                            {"--gen", "1", "--days", "28", "--card-file", cardFile.string()});
        auto process = corvane::platform::Process::Start(
            Argv(vu.Path(), {"--flags", "3F", "--baud", "9600", "--progress=plain"}), Outputs());
        ASSERT_TRUE(process.Started());
        // The card's data are in the temporary folder once the VU's own blocks are fetched.
        for (int i = 0; i < 3000 && ReadText(dir_ / "download.err").find("fetching TREP 4,") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_FALSE(fs::is_empty(dir_ / "tmp"));
        for (std::size_t i = 0; i < signals; ++i) {
            process.Kill(kinds[i]);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto ended = process.Wait(std::chrono::seconds(60));
        ASSERT_EQ(int(ended.outcome), int(corvane::platform::ProcessResult::Outcome::Exited)) << signals;
        const DownloadRun run = Collect(ended.exitCode);
        EXPECT_NE(run.err.find("a third signal ends the program at once"), std::string::npos) << run.err;
        if (signals == 2) {
            // The run ended as after one signal: session closed, complete parts filed.
            EXPECT_EQ(run.exitCode, 130) << LogTail();
            EXPECT_NE(run.err.find("in CloseDownload()", run.err.find("Abbruch angefordert")), std::string::npos);
            EXPECT_EQ(WithExtension(run, ".ddd").size(), 2u) << LogTail();
        } else {
            EXPECT_EQ(run.exitCode, 128 + SIGHUP);
        }
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the private temporary folder stays";
    }
}

// An output folder on a file system that fills up: the run says which file
// and why, leaves no partial file, and keeps the whole download where it can.
TEST_F(CorvaneDownload, FullOutputFolderGivesTheRealErrorAndNoPartialFiles) {
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out", {"--gen", "1", "--days", "7", "--no-card"});
    verbose_ = false;
    const struct {
        const char* size;
        std::string failed;        // the file named in the message
        std::string left;          // the files left in the output folder
    } cases[] = {
        {"8k", "/out/BVY3021_0_659B3AFF.1.part: No space left on device\n", ""},  // not even the raw file fits
        {"16k", ".dlc: No space left on device; the download stays in ", "BVY3021_0_659B3AFF.1\n"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        // A small file system of the run's own, in a mount namespace of its
        // own; what the run left there is listed before it goes.
        const std::string script = std::string("mount -t tmpfs -o size=") + c.size +
                                   " tmpfs \"$1\" || exit 99; out=\"$1\"; shift; \"$@\"; rc=$?; "
                                   "find \"$out\" -type f -printf '%P\\n' > \"$out.list\"; exit $rc";
        const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--baud", "115200"},
                                         {"unshare", "-m", "sh", "-c", script, "sh", (dir_ / "out").string()});
        if (run.exitCode == 99 || run.exitCode == -1 || run.err.rfind("unshare:", 0) == 0)
            GTEST_SKIP() << "no mount namespace here: " << run.err;
        EXPECT_EQ(run.exitCode, 5) << c.size << run.err;
        EXPECT_NE(run.err.find(c.failed), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Success"), std::string::npos) << run.err;
        EXPECT_TRUE(run.files.empty());
        EXPECT_EQ(ReadText(dir_ / "out.list"), c.left) << c.size;
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    }
}

// --wait: the VU answers only after a while (ignition off); the download
// starts when it does and ends with the usual lines.
TEST_F(CorvaneDownload, WaitDownloadsTheVuOnceItAnswers) {
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out", {"--gen", "1", "--days", "2", "--no-card", "--ignore", "3"});
    const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--baud", "9600", "--wait", "--progress=plain"});
    EXPECT_EQ(run.exitCode, 0) << LogTail();
    EXPECT_NE(run.err.find("waiting for a VU on " + vu.Path()), std::string::npos) << run.err;
    ASSERT_EQ(WithExtension(run, ".ddd").size(), 1u);
    ASSERT_EQ(WithExtension(run, ".dlc").size(), 1u);
    EXPECT_EQ(run.files.size(), 2u);

    // Nothing answers: a signal ends the wait; nothing is filed.
    vusim::testing::SimulatorProcess silent(dir_ / "silent.out", {"--silent"});
    fs::remove_all(dir_ / "out");
    auto process = corvane::platform::Process::Start(Argv(silent.Path(), {"--wait", "--progress=plain"}), Outputs());
    for (int i = 0; i < 3000 && ReadText(dir_ / "download.err").find("waiting for a VU") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    process.Kill(SIGINT);
    const auto ended = process.Wait(std::chrono::seconds(60));
    const DownloadRun stopped = Collect(ended.exitCode);
    EXPECT_EQ(stopped.exitCode, 130) << stopped.err;
    EXPECT_TRUE(stopped.files.empty());
    EXPECT_TRUE(OutputFiles().empty());
}

}  // namespace
