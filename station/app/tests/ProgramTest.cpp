// CorvaneStation as a program: an unattended download that ends by itself,
// and one copy per user.
#include <QtTest>
#include <csignal>

#include "AppTestSupport.h"
#include "SignedTestData.h"
#include "SimulatedVu.h"
#include "platform/process/Process.h"
#include "start/CGKDLApp.h"
#include "start/SingleInstance.h"

using namespace corvane::app;
using namespace corvane::app::test;
using corvane::engine::testing::SimulatedVu;
using corvane::platform::Process;
using corvane::platform::ProcessResult;

namespace {

// The environment a station process inherits: offscreen, its own registry,
// its own single-instance socket folder, a fast clock.
struct ProgramSandbox : Sandbox {
    // Creates a run folder under the sandbox root, limits it to its owner and points
    // XDG_RUNTIME_DIR at it, so the single-instance name is created inside the sandbox for this
    // process and for every station it starts.
    ProgramSandbox() {
        fs::create_directories(Root() / "run");
        // fs::permissions replaces all permission bits by default, so the folder ends up owner
        // read, write and execute only, the mode expected of a runtime folder.
        fs::permissions(Root() / "run", fs::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", (Root() / "run").string().c_str());
        qputenv("CORVANE_CLOCK_SPEEDUP", "20");
    }
    // Clears the variables again so that later tests in the same process start without them.
    // CORVANE_EXTRA_PORTS is among them because tests set it with qputenv after the sandbox
    // exists.
    ~ProgramSandbox() {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("CORVANE_CLOCK_SPEEDUP");
        qunsetenv("CORVANE_EXTRA_PORTS");
    }
};

// Collects the entries directly in folder whose extension, dot included (".ddd"), matches; it does
// not recurse. The error_code overload turns a missing folder into an empty list, so a test fails
// on a count instead of an exception.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == extension) files.push_back(e.path());
    return files;
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void unattendedDownloadEndsWithExitCodeZero();
    void unattendedRunThatCannotDownloadEndsWithItsReason_data();
    void unattendedRunThatCannotDownloadEndsWithItsReason();
    void signalEndsAnUnattendedRun();
    void helpAndVersionOpenNoWindow();
    void secondCopyEndsAndActivatesTheFirst();
    void secondProgramEndsAtOnce();
};

// Runs the station twice against one simulated VU, first without and then with -v. Each run must
// exit with code 0, leaving exactly one .dlc in its output folder and one .ddd in the EU
// subfolder.
void ProgramTest::unattendedDownloadEndsWithExitCodeZero() {
    SimulatedVu vu(SignedVu(false));
    ProgramSandbox box;
    // Set with qputenv rather than through options.environment, so the station sees it through the
    // environment it inherits.
    qputenv("CORVANE_EXTRA_PORTS", (vu.Path() + "=USB Serial Port").c_str());
    corvane::platform::ProcessOptions options;
    options.stderrFile = box.Root() / "stderr.txt";
    options.stdoutFile = box.Root() / "stdout.txt";
    options.timeout = std::chrono::seconds(90);
    for (const bool verbose : {false, true}) {
        // A fresh folder for each pass keeps the first pass's files out of the second pass's
        // counts; "verbose run" also puts a space into the path.
        const fs::path out = box.Root() / (verbose ? "verbose run" : "out folder");
        // The registry is rewritten before each pass, so each station reads the ContainerPath of
        // its own pass.
        box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" + RegValue("ContainerPath", out.string()));
        std::vector<std::string> argv = {CORVANE_STATION, "/W:2", "/T:130"};
        if (verbose) argv.push_back("-v");
        const auto result = corvane::platform::RunProcess(argv, options);
        QCOMPARE(int(result.outcome), int(ProcessResult::Outcome::Exited));
        QCOMPARE(result.exitCode, 0);
        const auto ddd = FilesIn(out / "EU", ".ddd");
        const auto dlc = FilesIn(out, ".dlc");
        QCOMPARE(ddd.size(), std::size_t{1});
        QCOMPARE(dlc.size(), std::size_t{1});
        // Standard output: the path of each file this run filed, one per line.
        std::vector<fs::path> filed;
        for (const auto& file : dlc) filed.push_back(file);
        for (const auto& file : ddd) filed.push_back(file);
        std::vector<fs::path> printed;
        for (const auto& line : QString::fromStdString(ReadText(box.Root() / "stdout.txt")).split('\n', Qt::SkipEmptyParts))
            printed.push_back(line.toStdString());
        // Two lines are expected, one for the .dlc and one for the .ddd. Each printed path only
        // has to match a filed one, so the order of the lines is not checked.
        QCOMPARE(printed.size(), std::size_t{2});
        for (const auto& file : printed) {
            QVERIFY2(std::find(filed.begin(), filed.end(), file) != filed.end(), file.c_str());
        }
        // The engine's protocol goes to the log, and to standard error with -v only.
        const bool protocol =
            ReadText(box.Root() / "stderr.txt").find("loadTreps(autoMode=1) done error=0") != std::string::npos;
        // The marker must appear in standard error with -v and be absent without it.
        QCOMPARE(protocol, verbose);
    }
}

// Each row gives the port, the locale set through LC_ALL, the expected exit code and a text that
// standard error must contain. No port expects 3, a missing device 2 and a silent VU 4; the
// C.UTF-8 rows expect German text.
void ProgramTest::unattendedRunThatCannotDownloadEndsWithItsReason_data() {
    QTest::addColumn<QString>("port");  // "vu": the silent VU's; "": none
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no port") << "" << "C.UTF-8" << 3 << "CorvaneStation: Kein COM-Port zur VU gefunden";
    QTest::newRow("port missing") << "/dev/corvane-no-such-port" << "C.UTF-8" << 2 << "Gerät nicht vorhanden";
    // The trailing "\n" requires the hint to end its line; the German-locale row below checks only
    // the start of the message.
    QTest::newRow("VU silent") << "vu" << "C.UTF-8" << 4 << "CorvaneStation: Keine Antwort vom Fahrtenschreiber: Zündung an? Kabel gesteckt? Unternehmenskarte gesteckt?\n";
    // The system's locale chooses the language.
    QTest::newRow("no port, English locale") << "" << "en_GB.UTF-8" << 3 << "CorvaneStation: No serial port to the VU found";
    QTest::newRow("VU silent, German locale") << "vu" << "de_DE.UTF-8" << 4 << "CorvaneStation: Keine Antwort vom Fahrtenschreiber";
    QTest::newRow("VU silent, English locale") << "vu" << "en_US.UTF-8" << 4
                                               << "CorvaneStation: No answer from the tachograph: ignition on? Cable plugged in? Company card inserted?\n";
}

// Without a display, as a depot's script starts it: the run ends by itself.
void ProgramTest::unattendedRunThatCannotDownloadEndsWithItsReason() {
    QFETCH(QString, port);
    QFETCH(QString, locale);
    QFETCH(int, code);
    QFETCH(QString, reason);
    // Every row builds the silent simulator, but only rows whose port is "vu" offer its path; the
    // others offer nothing or a path that does not exist.
    vusim::Behaviour silent;
    silent.silent = true;
    SimulatedVu vu(SignedVu(false), silent);
    ProgramSandbox box;
    box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" +
                    RegValue("ContainerPath", (box.Root() / "out").string()));
    const std::string path = port == "vu" ? vu.Path() : port.toStdString();
    corvane::platform::ProcessOptions options;
    options.stderrFile = box.Root() / "stderr.txt";
    options.timeout = std::chrono::seconds(30);
    // Empty display variables make the child start without a display, as when a script starts it.
    // For the "no port" row CORVANE_EXTRA_PORTS is given an empty value, so no port is offered.
    options.environment = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                           {"LC_ALL", locale.toStdString()},
                           {"CORVANE_EXTRA_PORTS", path.empty() ? "" : path + "=USB Serial Port"}};
    const auto result = corvane::platform::RunProcess({CORVANE_STATION, "/W:2", "/T:130"}, options);
    const std::string err = ReadText(box.Root() / "stderr.txt");
    QCOMPARE(int(result.outcome), int(ProcessResult::Outcome::Exited));
    QCOMPARE(result.exitCode, code);
    // On failure the message holds at most the last 2000 characters of standard error: for a
    // 5000-character log, characters 3000 to 4999.
    QVERIFY2(err.find(reason.toStdString()) != std::string::npos, err.substr(err.size() > 2000 ? err.size() - 2000 : 0).c_str());
}

// Starts a verbose unattended run, waits until it fetches TREP data, then sends SIGTERM. The
// station must exit normally with code 130, print "Abgebrochen." and leave its temporary folder
// empty.
void ProgramTest::signalEndsAnUnattendedRun() {
    SimulatedVu vu(SignedVu(false));
    ProgramSandbox box;
    const fs::path out = box.Root() / "out";
    // TMPDIR points at a folder that is empty at the start, so the final is_empty check sees only
    // what the station left behind.
    fs::create_directories(box.Root() / "tmp");
    box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" + RegValue("ContainerPath", out.string()));
    corvane::platform::ProcessOptions options;
    options.stderrFile = box.Root() / "stderr.txt";
    options.environment = {{"CORVANE_EXTRA_PORTS", vu.Path() + "=USB Serial Port"},
                           {"TMPDIR", (box.Root() / "tmp").string()}};
    Process station = Process::Start({CORVANE_STATION, "/W:2", "/T:130", "-v"}, options);
    QVERIFY(station.Started());
    // Polls standard error for up to 30 s. Waiting for "fetch TREP" in the -v output makes the
    // signal arrive during the download.
    QVERIFY(QTest::qWaitFor([&] { return ReadText(box.Root() / "stderr.txt").find("fetch TREP") != std::string::npos; }, 30000));
    station.Kill(SIGTERM);
    const auto result = station.Wait(std::chrono::seconds(30));
    QCOMPARE(int(result.outcome), int(ProcessResult::Outcome::Exited));
    // The station handles the signal and exits with 130 instead of dying by it, so the outcome is
    // Exited.
    QCOMPARE(result.exitCode, 130);
    QVERIFY(ReadText(box.Root() / "stderr.txt").find("CorvaneStation: Abgebrochen.") != std::string::npos);
    // The private temporary folder went with the program.
    QVERIFY(fs::is_empty(box.Root() / "tmp"));
}

// --help and --version, started without a display, must both exit with 0 and print the program
// name. A plain start without a display must exit with 1 and name the missing display in standard
// error.
void ProgramTest::helpAndVersionOpenNoWindow() {
    ProgramSandbox box;
    for (const char* option : {"--help", "--version"}) {
        corvane::platform::ProcessOptions options;
        options.stdoutFile = box.Root() / "stdout.txt";
        options.timeout = std::chrono::seconds(20);
        options.environment = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        const auto result = corvane::platform::RunProcess({CORVANE_STATION, option}, options);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(ReadText(box.Root() / "stdout.txt").find("CorvaneStation") != std::string::npos);
    }
    corvane::platform::ProcessOptions options;
    options.stderrFile = box.Root() / "stderr.txt";
    options.timeout = std::chrono::seconds(20);
    options.environment = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const auto result = corvane::platform::RunProcess({CORVANE_STATION}, options);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(ReadText(box.Root() / "stderr.txt").find("no display") != std::string::npos);
}

// Two SingleInstance objects in this process share one name. The first claims it; the second's
// Claim fails and makes the first's callback run.
void ProgramTest::secondCopyEndsAndActivatesTheFirst() {
    ProgramSandbox box;
    SingleInstance first(QStringLiteral("CorvaneStationTest"));
    int activated = 0;
    QVERIFY(first.Claim([&] { ++activated; }));
    SingleInstance second(QStringLiteral("CorvaneStationTest"));
    QVERIFY(!second.Claim([] {}));
    // QTRY_COMPARE keeps the event loop running until the activation from the failed claim
    // arrives, or its default timeout passes.
    QTRY_COMPARE(activated, 1);
    // The name lies under the sandbox's run folder, so XDG_RUNTIME_DIR decides where it is
    // created.
    QVERIFY(first.Name().startsWith(QString::fromStdString((box.Root() / "run").string())));
}

// A first station without arguments stays open. A second plain start must then exit with 0, and
// starts with /W:1 or /W:2 must exit with kExitAnotherStation and print a German notice.
void ProgramTest::secondProgramEndsAtOnce() {
    ProgramSandbox box;
    Process first = Process::Start({CORVANE_STATION});
    QVERIFY(first.Started());
    // The CorvaneStation entry appearing in the sandbox's run folder shows that the first copy
    // holds the single-instance name; the wait is up to 20 s.
    QVERIFY(QTest::qWaitFor([&] { return fs::exists(box.Root() / "run" / "CorvaneStation"); }, 20000));
    corvane::platform::ProcessOptions options;
    options.timeout = std::chrono::seconds(20);
    const auto second = corvane::platform::RunProcess({CORVANE_STATION}, options);
    QCOMPARE(int(second.outcome), int(ProcessResult::Outcome::Exited));
    QCOMPARE(second.exitCode, 0);
    // An unattended run beside it must not start, and must say so.
    for (const char* mode : {"/W:1", "/W:2"}) {
        options.stderrFile = box.Root() / "stderr.txt";
        const auto refused = corvane::platform::RunProcess({CORVANE_STATION, mode}, options);
        QCOMPARE(int(refused.outcome), int(ProcessResult::Outcome::Exited));
        QCOMPARE(refused.exitCode, kExitAnotherStation);
        QVERIFY(ReadText(box.Root() / "stderr.txt").find("Eine andere CorvaneStation läuft bereits") != std::string::npos);
    }
    // A zero-length wait must time out: the first copy is still running after both refusals.
    QCOMPARE(int(first.Wait(std::chrono::milliseconds(0)).outcome), int(ProcessResult::Outcome::TimedOut));
}  // the first copy is ended with its Process

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
