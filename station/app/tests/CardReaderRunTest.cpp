// The card reading run with the real card-reader program: corvane-cardreader
// reading a simulated card through a private pcscd and the virtual reader.
// Runs under scripts/with-card-reader.
#include <QtTest>

#include "AppTestSupport.h"
#include "CardInReader.h"
#include "CardSynth.h"
#include "dialog/CGKDLDlg.h"
#include "platform/process/Process.h"

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

// Handed to each dialog as its handoff function; whatever it is called with, it returns -1 and
// writes nothing.
int NoHandoff(const char*, std::uint8_t*, std::uint32_t, std::uint8_t*, std::uint32_t*, int, char*) { return -1; }

// Sorted names of the regular files directly in `folder`; subfolders such as EU are left out, and
// the error_code makes a missing folder yield an empty list instead of throwing.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A sandbox with the output folder, a private TMPDIR, corvane-cardreader as
// the registered card-reader program.
struct ReaderRun {
    // Registers the real card-reader program, DDD output into `out` and a private TMPDIR so
    // leftovers can be checked, then writes a card synthesized with the built-in test PKI to
    // card.bin for the virtual reader.
    explicit ReaderRun(tachosynth::CardKind kind) {
        out = box.Root() / "out";
        fs::create_directories(out);
        fs::create_directories(box.Root() / "tmp");
        box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-CardReader]\r\n" +
                        RegValue("ExeName", CORVANE_CARDREADER) +
                        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n" + RegValue("OutputType", "DDD") +
                        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" + RegValue("ContainerPath", out.string()));
        qputenv("TMPDIR", (box.Root() / "tmp").string().c_str());
        tachosynth::CardSynthOptions o;
        o.kind = kind;
        card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
        cardFile = box.Root() / "card.bin";
        WriteText(cardFile, std::string(card.begin(), card.end()));
    }
    ~ReaderRun() { qunsetenv("TMPDIR"); }
    // The run in a dialog opened with /W:1: the program's exit code, or -1
    // when the run did not end the program.
    int Run() {
        // No show() here: the dialog stays hidden, /W:1 starts the run from the event loop, and
        // qWait(1) lets that start happen before the wait below.
        CGKDLDlg dialog(clock, NoHandoff);
        dialog.SetArgumentText("/W:1");
        dialog.OnInitDialog();
        std::optional<int> code;
        // When the dialog finishes the code is recorded; a negative ProgramExitCode, such as -1,
        // counts as exit 0.
        QObject::connect(&dialog, &QDialog::finished, [&] { code = std::max(dialog.ProgramExitCode(), 0); });
        QTest::qWait(1);
        // Waits up to 60 s until the dialog has shown itself or finished; a dialog that shows
        // without finishing leaves `code` empty, so Run returns -1.
        if (!QTest::qWaitFor([&] { return dialog.isVisible() || code; }, 60000)) qWarning("the run did not end");
        lines = dialog.OutputLines();
        return code.value_or(-1);
    }

    // Declared first, so its folder and $CORVANE_REGISTRY outlive every later member, all of which
    // are destroyed before it.
    Sandbox box;
    fs::path out, cardFile;
    std::vector<std::uint8_t> card;
    corvane::platform::VirtualClock clock;
    // Accepts any modal dialog and records it; the tests expect Seen() to be empty, meaning the
    // run asked nothing.
    ModalWatcher watcher;
    QStringList lines;
};

}  // namespace

class CardReaderRunTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test is skipped when no virtual reader is
    // available.
    void init() {
        if (!cardreader::test::CardInReader::ReaderAvailable()) QSKIP("needs scripts/with-card-reader");
    }
    void filesEveryCardTypeAndEnds_data();
    void filesEveryCardTypeAndEnds();
    void cardPulledOutFilesNothing();
    void readButtonReadsTheCard();
    void unattendedProgramEndsWithItsExitCode_data();
    void unattendedProgramEndsWithItsExitCode();
};

// Each card kind with the file-name prefix its synthesized card must produce.
void CardReaderRunTest::filesEveryCardTypeAndEnds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("driver") << int(tachosynth::CardKind::Driver) << "C_Mueller_Juergen_";
    QTest::newRow("workshop") << int(tachosynth::CardKind::Workshop) << "C_Werkstatt_Beispiel_";
    QTest::newRow("control") << int(tachosynth::CardKind::Control) << "C_Polizei_Bremen_";
    QTest::newRow("company") << int(tachosynth::CardKind::Company) << "C_Spedition_Beispiel_GmbH_";
}

// The name that identifies the card type names the container and, alike, the
// download file in "EU"; the automatic run ends the program.
void CardReaderRunTest::filesEveryCardTypeAndEnds() {
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    ReaderRun r(static_cast<tachosynth::CardKind>(kind));
    cardreader::test::CardInReader card(r.cardFile);
    QCOMPARE(r.Run(), 0);
    const auto files = Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    // rfind at position 0 is a starts-with test; QVERIFY2 prints the file name on failure.
    QVERIFY2(files[0].rfind(prefix.toStdString(), 0) == 0 && files[0].ends_with(".dlc"), files[0].c_str());
    const std::string container = ReadText(r.out / files[0]);
    // The container holds the card file byte for byte from offset 246 on.
    QCOMPARE(container.substr(246), std::string(r.card.begin(), r.card.end()));
    // Drops the four characters of ".dlc", so the download file's expected name comes from the
    // same stem.
    const std::string stem = files[0].substr(0, files[0].size() - 4);
    QCOMPARE(Files(r.out / "EU"), std::vector<std::string>{stem + ".ddd"});
    QCOMPARE(ReadText(r.out / "EU" / (stem + ".ddd")), std::string(r.card.begin(), r.card.end()));
    // Whatever the run put in the private TMPDIR must be gone afterwards.
    QVERIFY(Files(r.box.Root() / "tmp").empty());
    QVERIFY(r.watcher.Seen().empty());
}

void CardReaderRunTest::cardPulledOutFilesNothing() {
    ReaderRun r(tachosynth::CardKind::Driver);
    // The simulator is told to pull the card out during the read; the run must end with code 6 and
    // file neither a container nor a download file.
    cardreader::test::CardInReader card(r.cardFile, {"--remove-after", "60"});
    QCOMPARE(r.Run(), 6);
    QVERIFY(r.watcher.Seen().empty());
    QCOMPARE(r.lines, (QStringList{"Fehler beim lesen der Karte.", "", "Die Karte wurde vorzeitig entzogen",
                                   "oder der Kontakt zur Karte ging verloren."}));
    QVERIFY(Files(r.out).empty());
    QVERIFY(Files(r.out / "EU").empty());
}

// "Fahrerkarte lesen" is enabled while pcscd lists a reader and runs the
// same card reading run as /W:1; the result panel names the holder.
void CardReaderRunTest::readButtonReadsTheCard() {
    ReaderRun r(tachosynth::CardKind::Driver);
    cardreader::test::CardInReader card(r.cardFile);
    // No argument text, so nothing starts by itself; the button is found by its object name, the
    // number kIdCardReader.
    CGKDLDlg dialog(r.clock, NoHandoff);
    dialog.OnInitDialog();
    dialog.show();
    auto* button = dialog.findChild<QAbstractButton*>(QString::number(kIdCardReader));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Fahrerkarte lesen"));
    QTest::mouseClick(button, Qt::LeftButton);  // the run ends before the click returns
    const auto files = Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    QVERIFY2(files[0].rfind("C_Mueller_Juergen_", 0) == 0, files[0].c_str());
    QVERIFY2(dialog.ResultText().contains("Müller, Jürgen"), qPrintable(dialog.ResultText()));
    QVERIFY(r.watcher.Seen().empty());  // success asks nothing
    // After a run started by hand the dialog stays open and the button stays usable for the next
    // card.
    QVERIFY(button->isEnabled() && dialog.isVisible());
}

void CardReaderRunTest::unattendedProgramEndsWithItsExitCode_data() {
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("good card") << QStringList{} << 0 << "";
    // The empty reason for a good card matches any standard error, since find of an empty string
    // returns 0.
    QTest::newRow("card pulled") << QStringList{"--remove-after", "60"} << 6
                                 << "CorvaneStation: Die Karte wurde vorzeitig entzogen\n";
}

// The program as a depot's script starts it, offscreen: nothing waits for a
// click, the run ends the program by itself.
void CardReaderRunTest::unattendedProgramEndsWithItsExitCode() {
    QFETCH(QStringList, simulator);
    QFETCH(int, code);
    QFETCH(QString, reason);
    ReaderRun r(tachosynth::CardKind::Driver);
    std::vector<std::string> args;
    for (const QString& a : simulator) args.push_back(a.toStdString());
    cardreader::test::CardInReader card(r.cardFile, args);
    // A private owner-only runtime folder, so SingleInstance names its socket there and the
    // started station cannot meet another copy's socket.
    fs::create_directories(r.box.Root() / "run");
    fs::permissions(r.box.Root() / "run", fs::perms::owner_all);
    corvane::platform::ProcessOptions options;
    options.stderrFile = r.box.Root() / "stderr.txt";
    options.stdoutFile = r.box.Root() / "stdout.txt";
    options.timeout = std::chrono::seconds(60);
    // The offscreen platform gives the station no display, so nothing can wait for a click.
    options.environment = {{"XDG_RUNTIME_DIR", (r.box.Root() / "run").string()}, {"QT_QPA_PLATFORM", "offscreen"}};
    const auto result = corvane::platform::RunProcess({CORVANE_STATION, "/W:1"}, options);
    const std::string err = ReadText(r.box.Root() / "stderr.txt");
    // The process must have exited by itself, not ended otherwise, before its exit code is
    // compared.
    QCOMPARE(int(result.outcome), int(corvane::platform::ProcessResult::Outcome::Exited));
    QCOMPARE(result.exitCode, code);
    QVERIFY2(err.find(reason.toStdString()) != std::string::npos, err.c_str());
    const auto files = Files(r.out);
    // One container on success, none after a failed read.
    QCOMPARE(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".dlc"); }),
             std::ptrdiff_t{code == 0 ? 1 : 0});
    // Standard output names the filed pair, and nothing else.
    std::vector<std::string> expected;
    // Full paths of every file in out and out/EU; when nothing was filed, standard output must
    // print nothing.
    for (const auto& f : files) expected.push_back((r.out / f).string());
    for (const auto& f : Files(r.out / "EU")) expected.push_back((r.out / "EU" / f).string());
    std::vector<std::string> printed;
    for (const QString& line : QString::fromStdString(ReadText(r.box.Root() / "stdout.txt")).split('\n', Qt::SkipEmptyParts))
        printed.push_back(line.toStdString());
    // Sorting both sides makes the order of the printed lines irrelevant.
    std::sort(expected.begin(), expected.end());
    std::sort(printed.begin(), printed.end());
    QCOMPARE(printed, expected);
}

// Builds the QApplication the dialogs need and runs each private slot, with init before each.
QTEST_MAIN(CardReaderRunTest)
#include "CardReaderRunTest.moc"
