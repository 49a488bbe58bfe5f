// CorvaneStation as a program: an unattended download that ends by itself,
// and one copy per user.
#include <QtTest>

#include "AppTestSupport.h"
#include "SignedTestData.h"
#include "SimulatedVu.h"
#include "platform/process/Process.h"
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
    ProgramSandbox() {
        fs::create_directories(Root() / "run");
        fs::permissions(Root() / "run", fs::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", (Root() / "run").string().c_str());
        qputenv("CORVANE_CLOCK_SPEEDUP", "20");
    }
    ~ProgramSandbox() {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("CORVANE_CLOCK_SPEEDUP");
        qunsetenv("CORVANE_EXTRA_PORTS");
    }
};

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
    void secondCopyEndsAndActivatesTheFirst();
    void secondProgramEndsAtOnce();
};

void ProgramTest::unattendedDownloadEndsWithExitCodeZero() {
    SimulatedVu vu(SignedVu(false));
    ProgramSandbox box;
    const fs::path out = box.Root() / "out folder";
    box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" + RegValue("ContainerPath", out.string()));
    qputenv("CORVANE_EXTRA_PORTS", (vu.Path() + "=USB Serial Port").c_str());
    corvane::platform::ProcessOptions options;
    options.stderrFile = box.Root() / "stderr.txt";
    options.timeout = std::chrono::seconds(90);
    const auto result = corvane::platform::RunProcess({CORVANE_STATION, "/W:2", "/T:130"}, options);
    QCOMPARE(int(result.outcome), int(ProcessResult::Outcome::Exited));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(FilesIn(out / "EU", ".ddd").size(), std::size_t{1});
    QCOMPARE(FilesIn(out, ".dlc").size(), std::size_t{1});
    QVERIFY(ReadText(box.Root() / "stderr.txt").find("loadTreps(autoMode=1) done error=0") != std::string::npos);
}

void ProgramTest::secondCopyEndsAndActivatesTheFirst() {
    ProgramSandbox box;
    SingleInstance first(QStringLiteral("CorvaneStationTest"));
    int activated = 0;
    QVERIFY(first.Claim([&] { ++activated; }));
    SingleInstance second(QStringLiteral("CorvaneStationTest"));
    QVERIFY(!second.Claim([] {}));
    QTRY_COMPARE(activated, 1);
    QVERIFY(first.Name().startsWith(QString::fromStdString((box.Root() / "run").string())));
}

void ProgramTest::secondProgramEndsAtOnce() {
    ProgramSandbox box;
    Process first = Process::Start({CORVANE_STATION});
    QVERIFY(first.Started());
    QVERIFY(QTest::qWaitFor([&] { return fs::exists(box.Root() / "run" / "CorvaneStation"); }, 20000));
    corvane::platform::ProcessOptions options;
    options.timeout = std::chrono::seconds(20);
    const auto second = corvane::platform::RunProcess({CORVANE_STATION}, options);
    QCOMPARE(int(second.outcome), int(ProcessResult::Outcome::Exited));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(int(first.Wait(std::chrono::milliseconds(0)).outcome), int(ProcessResult::Outcome::TimedOut));
}  // the first copy is ended with its Process

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
