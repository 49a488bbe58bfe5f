// The card reading run with the real card-reader program: corvane-cardreader
// reading a simulated card through a private pcscd and the virtual reader.
// Runs under scripts/with-card-reader.
#include <QtTest>

#include "AppTestSupport.h"
#include "CardInReader.h"
#include "CardSynth.h"
#include "dialog/CGKDLDlg.h"

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

int NoHandoff(const char*, std::uint8_t*, std::uint32_t, std::uint8_t*, std::uint32_t*, int, char*) { return -1; }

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
    // The run in a dialog opened with /W:1; whether the program ends (filed).
    bool Run() {
        CGKDLDlg dialog(clock, NoHandoff);
        dialog.SetArgumentText("/W:1");
        dialog.OnInitDialog();
        bool ended = false;
        QObject::connect(&dialog, &QDialog::finished, [&] { ended = dialog.result() == QDialog::Accepted; });
        QTest::qWait(1);
        if (!QTest::qWaitFor([&] { return dialog.isVisible() || ended; }, 60000)) qWarning("the run did not end");
        lines = dialog.OutputLines();
        return ended;
    }

    Sandbox box;
    fs::path out, cardFile;
    std::vector<std::uint8_t> card;
    corvane::platform::VirtualClock clock;
    ModalWatcher watcher;
    QStringList lines;
};

}  // namespace

class CardReaderRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!cardreader::test::CardInReader::ReaderAvailable()) QSKIP("needs scripts/with-card-reader");
    }
    void filesDriverCardAndEnds();
    void cardPulledOutFilesNothing();
};

// The holder's names at offset 906 name the container; the download file
// lands in "EU"; the automatic run ends the program.
void CardReaderRunTest::filesDriverCardAndEnds() {
    ReaderRun r(tachosynth::CardKind::Driver);
    cardreader::test::CardInReader card(r.cardFile);
    QVERIFY(r.Run());
    const auto files = Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    QVERIFY2(files[0].rfind("C_Mueller_Juergen_", 0) == 0 && files[0].ends_with(".dlc"), files[0].c_str());
    const std::string container = ReadText(r.out / files[0]);
    QCOMPARE(container.substr(246), std::string(r.card.begin(), r.card.end()));
    const auto eu = Files(r.out / "EU");
    QCOMPARE(eu.size(), std::size_t{1});
    QVERIFY2(eu[0].ends_with("_J_Mueller_" + std::string(r.card.begin() + 595, r.card.begin() + 611) + ".ddd"), eu[0].c_str());
    QCOMPARE(ReadText(r.out / "EU" / eu[0]), std::string(r.card.begin(), r.card.end()));
    QVERIFY(Files(r.box.Root() / "tmp").empty());
    QVERIFY(r.watcher.Seen().empty());
}

void CardReaderRunTest::cardPulledOutFilesNothing() {
    ReaderRun r(tachosynth::CardKind::Driver);
    cardreader::test::CardInReader card(r.cardFile, {"--remove-after", "60"});
    QVERIFY(!r.Run());
    QCOMPARE(r.lines, (QStringList{"Fehler beim lesen der Karte.", "", "Die Karte wurde vorzeitig entzogen",
                                   "oder der Kontakt zur Karte ging verloren."}));
    QVERIFY(Files(r.out).empty());
    QVERIFY(Files(r.out / "EU").empty());
}

QTEST_MAIN(CardReaderRunTest)
#include "CardReaderRunTest.moc"
