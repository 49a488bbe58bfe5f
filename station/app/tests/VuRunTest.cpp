// The VU download run against the simulated VU on a pseudo-terminal, with
// the real engine, conversion and clean-up; the dialog under the offscreen
// platform.
#include <QProgressBar>
#include <QtTest>

#include "AppTestSupport.h"
#include "SignedTestData.h"
#include "SimulatedVu.h"
#include "TestVuData.h"
#include "dialog/CGKDLDlg.h"
#include "handoff/DataHandoff.h"
#include "settings/CSettings.h"
#include "platform/clock/ScaledClock.h"

using namespace corvane::app;
using namespace corvane::app::test;
using corvane::engine::testing::SimulatedVu;
using corvane::engine::testing::TestVu;

namespace {

constexpr unsigned kSpeedUp = 10;  // leaves the simulator 100 ms to read a frame before a rate change


// $CORVANE_EXTRA_PORTS for the life of a station.
struct OfferedPorts {
    explicit OfferedPorts(const std::string& ports) { qputenv("CORVANE_EXTRA_PORTS", ports.c_str()); }
    ~OfferedPorts() { qunsetenv("CORVANE_EXTRA_PORTS"); }
};

// The output folder and the log file in the registry, before the dialog reads them.
struct StationFiles {
    StationFiles() : out(box.Root() / "out") {
        box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n" +
                        RegValue("LogFile", (box.Root() / "log" / "station.log").string()) +
                        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" +
                        RegValue("ContainerPath", out.string()));
    }
    Sandbox box;
    fs::path out;
};

// A station offered `ports`, opened with `args`.
struct Station : StationFiles {
    explicit Station(const std::string& ports, const std::string& args = "")
        : offered(ports), clock(kSpeedUp), dialog(clock, corvane::handoff::DataHandoff) {
        dialog.SetArgumentText(args);
        hidden = dialog.OnInitDialog();
    }
    QAbstractButton* B(int id) { return dialog.findChild<QAbstractButton*>(QString::number(id)); }
    void Check(std::initializer_list<int> on, std::initializer_list<int> off) {
        for (int id : on) if (!B(id)->isChecked()) B(id)->click();
        for (int id : off) if (B(id)->isChecked()) B(id)->click();
    }
    // Starts the run like the button and waits for its end.
    void Download() {
        B(kIdDownload)->click();
        WaitForEnd();
    }
    void WaitForEnd() {
        QVERIFY(QTest::qWaitFor([&] { return !dialog.RunActive() && dialog.isEnabled() && B(kIdDownload)->isEnabled(); },
                                60000));
    }
    int Progress() { return dialog.findChild<QProgressBar*>("1028")->value(); }

    OfferedPorts offered;
    corvane::platform::ScaledClock clock;
    ModalWatcher watcher;
    CGKDLDlg dialog;
    bool hidden = false;
};

std::string Port(const SimulatedVu& vu, const std::string& description = "USB Serial Port") {
    return vu.Path() + "=" + description;
}

}  // namespace

class VuRunTest : public QObject {
    Q_OBJECT
private slots:
    void cardAndTechnicalData();
    void missingCardShowsTheDriverCardMessage();
    void unwritableOutputFolderStopsBeforeThePort();
    void noPortIsReported();
    void severalPortsAskForTheSettings();
    void automaticRunEndsTheProgram();
    void cancelKeepsWhatIsComplete();
    void escapeDuringARunAsksFirst();
};

void VuRunTest::cardAndTechnicalData() {
    SimulatedVu vu(SignedVu(true));
    Station s(Port(vu));
    s.Check({kIdCard, kIdTechnical}, {kIdActivities, kIdEvents, kIdSpeed});
    s.Download();

    const QStringList lines = s.dialog.OutputLines();
    const int files = lines.indexOf("Dateien:");
    QVERIFY2(files >= 0 && files == lines.size() - 5, qPrintable(lines.join('\n')));
    for (int i = files + 1; i < lines.size(); ++i) {
        const bool dlc = i <= files + 2;
        QVERIFY2(lines[i].endsWith(dlc ? ".dlc" : ".ddd"), qPrintable(lines[i]));
        QVERIFY(fs::exists(lines[i].toStdString()));
        QCOMPARE(fs::path(lines[i].toStdString()).parent_path(), dlc ? s.out : s.out / "EU");
    }
    QCOMPARE(lines.filter("/C_").size(), 2);  // the card's files
    // Afterwards: progress back at 0, the chosen baud button again, no TREP files, a log file.
    QCOMPARE(s.Progress(), 0);
    QVERIFY(s.B(kIdBaud115200)->isChecked());
    for (const auto& e : fs::directory_iterator(s.dialog.Settings().TempFolder()))
        QVERIFY2(e.path().filename().string().find("trep") == std::string::npos, e.path().c_str());
    QVERIFY(ReadText(s.box.Root() / "log" / "station.log").find("fetch TREP6") != std::string::npos);
    QVERIFY(s.B(kIdCard)->isEnabled() && s.B(kIdSettings)->isEnabled());

    // The result panel: the vehicle of the container, its days, the signatures, the folder.
    const QString result = s.dialog.ResultText();
    QVERIFY2(result.startsWith("<b>Fahrzeug ") && result.contains("Signaturen") &&
                 result.contains(QString::fromStdString(s.out.string())),
             qPrintable(result));
    const QString shot = QStringLiteral(CORVANE_SCREENSHOT_DIR "/station-result-download.png");
    QVERIFY(s.dialog.grab().save(shot));
}

void VuRunTest::missingCardShowsTheDriverCardMessage() {
    SimulatedVu vu(TestVu{}.Build());
    Station s(Port(vu));
    s.Check({kIdCard}, {});
    s.Download();
    const QString stars = "**********************************************";
    QCOMPARE(s.dialog.OutputLines(), (QStringList{stars, "Die Fahrerkarte konnte nicht gelesen werden.",
                                                  "Befindet sich die Fahrerkarte im Steckplatz 1?", stars, "Dateien:",
                                                  "Nicht geladen: Übersicht, Aktivitäten, Ereignisse und Fehler, "
                                                  "24h Geschwindigkeiten, Technische Daten, Fahrerkarte"}));
    QCOMPARE(s.Progress(), 0);
}

void VuRunTest::unwritableOutputFolderStopsBeforeThePort() {
    SimulatedVu vu(TestVu{}.Build());
    Station s(Port(vu));
    fs::create_directories(s.out);
    WriteText(s.out / "EU", "a file where the folder belongs");
    s.dialog.AppendOutputLine("earlier");
    s.Download();
    const std::string eu = (s.out / "EU").string() + "/";
    QCOMPARE(s.dialog.OutputLines(),
             (QStringList{QString::fromStdString("In dem Verzeichnis " + eu), "kann nicht geschrieben werden", " ",
                          "Bitte die Schreibrechte des Ausgabe-Verzeichnisses prüfen", "oder in den Einstellungen ein anderes wählen.", "earlier"}));
    QVERIFY(vu.Transcript().empty());  // the port was never opened
}

void VuRunTest::noPortIsReported() {
    Station s("");
    if (!s.dialog.Settings().PortList().empty()) QSKIP("this machine has a download adapter plugged in");
    s.Download();
    QCOMPARE(s.watcher.Seen().size(), std::size_t{1});
    QCOMPARE(s.watcher.Seen()[0].text, QString("Kein COM-Port zur VU gefunden: bitte das Download-Kabel anstecken und in den Einstellungen \"COM-Port suchen\" wählen."));
    QCOMPARE(s.watcher.Seen()[0].title, QString("CorvaneStation"));
}

void VuRunTest::severalPortsAskForTheSettings() {
    SimulatedVu vu(TestVu{}.Build());
    Station s(Port(vu, "CP210x USB to UART Bridge") + ";/dev/pts/99999=CP210x USB to UART Bridge");
    s.Check({}, {kIdActivities, kIdEvents, kIdSpeed, kIdTechnical});
    s.Download();
    QCOMPARE(s.watcher.Seen().size(), std::size_t{2});
    QCOMPARE(s.watcher.Seen()[0].text, QString("Mehrere COM-Ports gefunden: bitte nur das Download-Kabel zur VU anstecken oder in den Einstellungen den Port wählen."));
    QCOMPARE(s.watcher.Seen()[1].title, QString("Einstellungen"));
    QCOMPARE(s.dialog.OutputLines(), QStringList{"Dateien:"});
    QVERIFY(vu.Transcript().find("> 81 EE F0 81 E0") != std::string::npos);  // the first port was used
}

void VuRunTest::automaticRunEndsTheProgram() {
    SimulatedVu vu(SignedVu(false));
    Station s(Port(vu), "/W:2 /T:130");
    QVERIFY(s.hidden);
    QVERIFY(QTest::qWaitFor([&] { return s.dialog.ProgramExitCode() == 0; }, 60000));
    QVERIFY(!s.dialog.isVisible());
    QCOMPARE(fs::exists(s.out / "EU"), true);
    std::size_t ddd = 0;
    for (const auto& e : fs::directory_iterator(s.out / "EU")) ddd += e.path().extension() == ".ddd";
    QCOMPARE(ddd, std::size_t{1});  // overview, technical data and two days of activities
}

void VuRunTest::cancelKeepsWhatIsComplete() {
    SimulatedVu vu(SignedVu(false));
    Station s(Port(vu));
    s.B(kIdDownload)->click();
    QVERIFY(!s.B(kIdCancel)->isHidden() && s.B(kIdCancel)->isEnabled());
    QVERIFY(!s.B(kIdFinish)->isEnabled());
    // Overview and speed are in when the session for the events starts.
    QVERIFY(QTest::qWaitFor([&] { return s.dialog.StatusText() == "Verbindung wird hergestellt (TREP 3)"; }, 60000));
    s.B(kIdCancel)->click();
    s.WaitForEnd();
    const QStringList lines = s.dialog.OutputLines();
    QVERIFY2(lines.contains("Abgebrochen."), qPrintable(lines.join('|')));
    const auto ddd = lines.filter(".ddd");
    QCOMPARE(ddd.size(), 1);
    // (The technical data came with the probe for the generation.)
    QVERIFY2(ddd[0].endsWith("  (unvollständig, es fehlen: Aktivitäten, Ereignisse und Fehler)"), qPrintable(ddd[0]));
    // The session with the VU is ended; the transfer files are gone.
    const std::string log = ReadText(s.box.Root() / "log" / "station.log");
    QVERIFY(log.find("in CloseDownload()", log.find("Abbruch angefordert")) != std::string::npos);
    for (const auto& e : fs::directory_iterator(s.dialog.Settings().TempFolder()))
        QVERIFY2(e.path().filename().string().find("trep") == std::string::npos, e.path().c_str());
    QVERIFY(s.B(kIdCancel)->isHidden() && !s.B(kIdDownload)->isHidden() && s.B(kIdFinish)->isEnabled());
}

// Esc during a download asks before anything is stopped; answered without
// "Ja" (the watcher closes the box), the download goes on to its end and the
// window stays.
void VuRunTest::escapeDuringARunAsksFirst() {
    SimulatedVu vu(SignedVu(false));
    Station s(Port(vu));
    QSignalSpy closed(&s.dialog, &QDialog::finished);
    s.B(kIdDownload)->click();
    QVERIFY(s.dialog.RunActive());
    QTest::keyClick(&s.dialog, Qt::Key_Escape);
    s.WaitForEnd();
    QCOMPARE(s.watcher.Seen().size(), std::size_t{1});
    QVERIFY2(s.watcher.Seen()[0].text.startsWith("Ein Download läuft"), qPrintable(s.watcher.Seen()[0].text));
    QVERIFY(!s.dialog.OutputLines().contains("Abgebrochen."));
    QCOMPARE(closed.count(), 0);
}

QTEST_MAIN(VuRunTest)
#include "VuRunTest.moc"
