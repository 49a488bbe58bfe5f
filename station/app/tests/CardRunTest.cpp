// The card reading run with a helper program in place of the card-reader
// program and of CardPackager.
#include <QtTest>
#include <algorithm>
#include <ctime>

#include "AppTestSupport.h"
#include "CardSynth.h"
#include "card/CardEntry.h"
#include "dialog/CGKDLDlg.h"

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

int NoHandoff(const char*, std::uint8_t*, std::uint32_t, std::uint8_t*, std::uint32_t*, int, char*) { return -1; }

std::string PlainCard(const std::string& surname, const std::string& firstNames) {
    std::string data(1400, '\0');
    data.replace(906, surname.size(), surname);
    data[906 + surname.size()] = '\x01';
    data.replace(907 + surname.size(), firstNames.size(), firstNames);
    return data;
}

// A card file as tachosynth writes it, without the EF `dropped` (0: whole).
std::string SynthCard(tachosynth::CardKind kind, std::uint16_t dropped = 0) {
    tachosynth::CardSynthOptions o;
    o.kind = kind;
    const tachosynth::CardSynth card(tachosynth::TestPki::Builtin(), o);
    const auto file = card.File();
    std::string kept;
    VYTachoData::ForEachCardEntry(file, [&](const VYTachoData::CardEntry& e) {
        if (e.fid == dropped) return;
        kept.append(reinterpret_cast<const char*>(file.data()) + e.offset, 5 + e.content.size());
    });
    return kept;
}

// A sandbox with the output folder, a private TMPDIR, the helper as the
// card-reader program and as CardPackager on $PATH.
struct CardRun {
    explicit CardRun(const std::string& exeName = CORVANE_CARD_HELPER, const std::string& outputType = "DDD") {
        out = box.Root() / "out";
        temp = box.Root() / "tmp";
        fs::create_directories(out);
        fs::create_directories(temp);
        fs::create_directories(box.Root() / "bin");
        fs::create_symlink(CORVANE_CARD_HELPER, box.Root() / "bin" / "CardPackager");
        box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-CardReader]\r\n" + RegValue("ExeName", exeName) +
                        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n" + RegValue("OutputType", outputType) +
                        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" + RegValue("ContainerPath", out.string()));
        oldPath = qgetenv("PATH");
        qputenv("PATH", ((box.Root() / "bin").string() + ":" + oldPath.toStdString()).c_str());
        qputenv("TMPDIR", temp.string().c_str());
        qputenv("HELPER_RECORD", (box.Root() / "record.txt").string().c_str());
        qputenv("HELPER_PACKAGED", (box.Root() / "packaged.bin").string().c_str());
        for (const char* v : {"HELPER_EXIT", "HELPER_CARD", "HELPER_DDD", "HELPER_INFO", "HELPER_PACKAGER_EXIT"}) qunsetenv(v);
    }
    ~CardRun() {
        qputenv("PATH", oldPath);
        qunsetenv("TMPDIR");
    }
    void Card(const std::string& bytes) {
        WriteText(box.Root() / "card.bin", bytes);
        qputenv("HELPER_CARD", (box.Root() / "card.bin").string().c_str());
    }
    // Runs the card reading run in a dialog opened with `args`.
    bool Run(const std::string& args = "/W:1") {
        CGKDLDlg dialog(clock, NoHandoff);
        dialog.SetArgumentText(args);
        dialog.OnInitDialog();
        bool ended = false;
        QObject::connect(&dialog, &QDialog::finished, [&] { ended = true; });
        QTest::qWait(1);  // the automatic start comes from the event loop
        if (!QTest::qWaitFor([&] { return dialog.isVisible() || ended; }, 10000)) qWarning("the run did not end");
        lines = dialog.OutputLines();
        result = dialog.ResultText();
        shot = dialog.grab();
        buttonsEnabled = dialog.findChild<QWidget*>("1000")->isEnabled();
        // A run that ends the program without a code of its own exits 0.
        code = std::max(dialog.ProgramExitCode(), 0);
        return ended;
    }
    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Sandbox box;
    fs::path out, temp;
    QByteArray oldPath;
    corvane::platform::VirtualClock clock;
    ModalWatcher watcher;
    QStringList lines;
    QString result;  // the result panel's text
    QPixmap shot;
    int code = -1;
    bool buttonsEnabled = false;
};

}  // namespace

class CardRunTest : public QObject {
    Q_OBJECT
private slots:
    void readerErrorCodes_data();
    void readerErrorCodes();
    void filesPlainCardByHolderName();
    void encryptedDataGoesToCardPackager_data();
    void encryptedDataGoesToCardPackager();
    void cardWithoutNamesGoesToCardPackager();
    void missingCardPackagerIsReported();
    void targetFileEndsTheProgram();
    void missingReaderProgram();
    void resultReportIsShownAndDeleted();
    void linkPlantedInTheSharedTempFolderIsNotFollowed();
    void readsOfOneMinuteLandBesideEachOther_data();
    void readsOfOneMinuteLandBesideEachOther();
    void containerNeverWithoutItsDownloadFile();
    void incompleteCardIsMarkedInTheNames();
    void cardNamesPerCardType_data();
    void cardNamesPerCardType();
};

void CardRunTest::readerErrorCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("-1") << -1 << QStringList{"Fehler beim lesen der Karte.", "", "Unbekannter Fehler"};
    QTest::newRow("-2") << -2 << QStringList{"Fehler beim lesen der Karte.", "", "Eine andere Instanz benutzt den Kartenleser."};
    QTest::newRow("-3") << -3
                        << QStringList{"Fehler beim lesen der Karte.", "", "Die Karte wurde vorzeitig entzogen",
                                       "oder der Kontakt zur Karte ging verloren."};
    QTest::newRow("-7") << -7 << QStringList{"Fehler beim lesen der Karte.", "", ""};
    QTest::newRow("0") << 0 << QStringList{};
}

void CardRunTest::readerErrorCodes() {
    QFETCH(int, code);
    CardRun r;
    qputenv("HELPER_EXIT", QByteArray::number(code));
    // Unattended: nothing filed, the run ends with "card could not be read"
    // and its lines go to standard error, never into a box.
    QVERIFY(r.Run());
    QCOMPARE(r.code, 6);
    QTEST(r.lines, "lines");
    QVERIFY(r.watcher.Seen().empty());
}

void CardRunTest::filesPlainCardByHolderName() {
    CardRun r;
    const std::string card = PlainCard("MUSTERMANN", "ERIKA");
    r.Card(card);
    qputenv("HELPER_DDD", "Mustermann.DDD");
    const std::time_t before = std::time(nullptr);
    QVERIFY(r.Run());
    // Arguments: level 5, download files asked for (OutputType DDD), the folder without "/".
    QCOMPARE(ReadText(r.box.Root() / "record.txt"), "reader|/L:5|/S:3|/F:" + r.out.string() + "\n");
    const auto files = r.Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    char stamp[32];
    std::tm local{};
    localtime_r(&before, &local);
    std::strftime(stamp, sizeof stamp, "C_MUSTERMANN_ERIKA_%Y-%m-%d_", &local);
    QVERIFY2(files[0].rfind(stamp, 0) == 0 && files[0].ends_with(".dlc"), files[0].c_str());
    QCOMPARE(ReadText(r.out / files[0]), card);
    // The reader's download file takes the container's name.
    const std::string stem = files[0].substr(0, files[0].size() - 4);
    QCOMPARE(r.Files(r.out / "EU"), std::vector<std::string>{stem + ".ddd"});
    QCOMPARE(ReadText(r.out / "EU" / (stem + ".ddd")), std::string("ddd"));
    QVERIFY(!fs::exists(r.temp / "CARDDownload.tmp"));
}

void CardRunTest::encryptedDataGoesToCardPackager_data() {
    QTest::addColumn<int>("packagerExit");
    QTest::addColumn<bool>("message");
    QTest::newRow("success") << 1 << false;
    QTest::newRow("failure") << 0 << true;
}

void CardRunTest::encryptedDataGoesToCardPackager() {
    QFETCH(int, packagerExit);
    QFETCH(bool, message);
    CardRun r("" CORVANE_CARD_HELPER, "XY");
    std::string card(300, '\x55');
    card.replace(0, 5, std::string("\x00\x00\x00\x04\x76", 5));
    r.Card(card);
    qputenv("HELPER_PACKAGER_EXIT", QByteArray::number(packagerExit));
    QVERIFY(r.Run());  // handed over: CardPackager files it, or the run says files could not be written
    QCOMPARE(r.code, message ? 5 : 0);
    const std::string temp = (r.out / "CardDownload.temp").string();
    QCOMPARE(ReadText(r.box.Root() / "record.txt"),
             "reader|/L:5|/S:1|/F:" + r.out.string() + "\npackager|/F=" + temp + "\n");
    QCOMPARE(ReadText(r.box.Root() / "packaged.bin"), card);
    QVERIFY(!fs::exists(temp));
    QVERIFY(r.watcher.Seen().empty());
}

void CardRunTest::cardWithoutNamesGoesToCardPackager() {
    CardRun r;
    r.Card(std::string(1400, 'A'));  // no code-page byte 1: no names
    QVERIFY(r.Run());
    QCOMPARE(r.code, 0);  // filed by CardPackager
    QVERIFY(ReadText(r.box.Root() / "record.txt").find("packager|/F=") != std::string::npos);
    QVERIFY(r.Files(r.out).empty());
}

void CardRunTest::missingCardPackagerIsReported() {
    CardRun r;
    fs::remove(r.box.Root() / "bin" / "CardPackager");
    qputenv("PATH", (r.box.Root() / "bin").string().c_str());
    r.Card(std::string(1400, 'A'));
    QVERIFY(r.Run());
    QCOMPARE(r.code, 5);
    QVERIFY(r.watcher.Seen().empty());
}

void CardRunTest::targetFileEndsTheProgram() {
    CardRun r;
    r.Card(PlainCard("A", "B"));
    QVERIFY(r.Run("/W:1 /F:\"sub/card.bin\""));
    QCOMPARE(r.Files(r.out), std::vector<std::string>{"card.bin"});
    const fs::path absolute = r.box.Root() / "elsewhere" / "k.bin";
    QVERIFY(r.Run("/W:1 /F:" + absolute.string()));
    QCOMPARE(ReadText(absolute), PlainCard("A", "B"));
}

void CardRunTest::missingReaderProgram() {
    for (const std::string& exe : {std::string(), std::string("/nonexistent/reader")}) {
        CardRun r(exe);
        QVERIFY(r.Run());
        QCOMPARE(r.code, 6);
        QVERIFY(r.watcher.Seen().empty());
    }
}

void CardRunTest::resultReportIsShownAndDeleted() {
    CardRun r;
    WriteText(r.box.Root() / "info.txt", "DDD:/x/M\xC3\xBCller.ddd\r\nDLC:/x/A.dlc\r\n");
    qputenv("HELPER_INFO", (r.box.Root() / "info.txt").string().c_str());
    r.Run();
    QCOMPARE(r.lines, (QStringList{"DDD:" + QString::fromStdString((r.out / "EU").string()) + "/Müller.ddd",
                                   "DLC:/x/A.dlc", "*********************", "Bitte Karte entnehmen"}));
    QVERIFY(!fs::exists(r.out / "InfoOut.txt"));
}

void CardRunTest::linkPlantedInTheSharedTempFolderIsNotFollowed() {
    CardRun r;
    // Another user's link at the card-reader's file name, to a file of ours.
    WriteText(r.box.Root() / "secret.txt", "SECRET");
    fs::create_symlink(r.box.Root() / "secret.txt", r.temp / "CARDDownload.tmp");
    QVERIFY(r.Run());  // the reader writes nothing: nothing is filed
    QCOMPARE(r.code, 6);
    for (const auto& e : fs::recursive_directory_iterator(r.out))
        QVERIFY2(!e.is_regular_file() || ReadText(e.path()).find("SECRET") == std::string::npos, e.path().c_str());
    QVERIFY(fs::is_symlink(r.temp / "CARDDownload.tmp"));
    QCOMPARE(ReadText(r.box.Root() / "secret.txt"), std::string("SECRET"));

    // With a card the reader's file comes from the run's own folder, which is gone afterwards.
    r.Card(PlainCard("MUSTERMANN", "ERIKA"));
    QVERIFY(r.Run());
    QCOMPARE(r.Files(r.out).size(), std::size_t{1});
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(r.temp)) left.push_back(e.path().filename());
    QCOMPARE(left, std::vector<fs::path>{"CARDDownload.tmp"});
}

// Nothing replaces an earlier read: the pair moves on to the first number
// free for both of its names, whichever of them was taken.
void CardRunTest::readsOfOneMinuteLandBesideEachOther_data() {
    QTest::addColumn<QStringList>("taken");  // files there before the runs
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("free") << QStringList{}
                          << QStringList{"EU/card.ddd", "EU/card_2.ddd", "EU/card_3.ddd", "card.dlc", "card_2.dlc",
                                         "card_3.dlc"};
    QTest::newRow("download name taken") << QStringList{"EU/card.ddd"}
                                         << QStringList{"EU/card.ddd", "EU/card_2.ddd", "EU/card_3.ddd",
                                                        "EU/card_4.ddd", "card_2.dlc", "card_3.dlc", "card_4.dlc"};
    QTest::newRow("container name taken") << QStringList{"card_2.dlc"}
                                          << QStringList{"EU/card.ddd", "EU/card_3.ddd", "EU/card_4.ddd", "card.dlc",
                                                         "card_2.dlc", "card_3.dlc", "card_4.dlc"};
}

void CardRunTest::readsOfOneMinuteLandBesideEachOther() {
    QFETCH(QStringList, taken);
    QFETCH(QStringList, expected);
    CardRun r;
    fs::create_directories(r.out / "EU");
    for (const QString& name : taken) WriteText(r.out / name.toStdString(), "earlier");
    qputenv("HELPER_DDD", "reader.ddd");
    for (int read = 1; read <= 3; ++read) {
        r.Card(PlainCard("MUSTERMANN", "ERIKA") + char('0' + read));
        QVERIFY(r.Run("/W:1 /F:card.dlc"));
        QCOMPARE(r.code, 0);
    }
    QStringList found;
    for (const auto& e : fs::recursive_directory_iterator(r.out))
        if (e.is_regular_file()) found << QString::fromStdString(fs::relative(e.path(), r.out).string());
    found.sort();
    QCOMPARE(found, expected);
    for (const QString& name : taken) QCOMPARE(ReadText(r.out / name.toStdString()), std::string("earlier"));
    // Each read's two files carry the same number, and the third read is the last.
    QCOMPARE(ReadText(r.out / expected.back().toStdString()).back(), '3');
}

// A card run asked for download files never files a container alone: the
// card file inside the card data stands in for a download file the reader
// did not leave, and when the download file cannot be written, neither is
// the container.
void CardRunTest::containerNeverWithoutItsDownloadFile() {
    const std::string card = SynthCard(tachosynth::CardKind::Driver);
    {
        CardRun r;
        r.Card(card);
        QVERIFY(r.Run());
        QCOMPARE(r.code, 0);
        const auto files = r.Files(r.out);
        QCOMPARE(files.size(), std::size_t{1});
        const std::string stem = files[0].substr(0, files[0].size() - 4);
        QCOMPARE(r.Files(r.out / "EU"), std::vector<std::string>{stem + ".ddd"});
        QCOMPARE(ReadText(r.out / "EU" / (stem + ".ddd")), card);
    }
    {
        CardRun r;
        WriteText(r.out / "EU", "a file where the folder should be");
        r.Card(card);
        QVERIFY(r.Run());
        QCOMPARE(r.code, 5);
        QCOMPARE(r.Files(r.out), std::vector<std::string>{"EU"});
        QVERIFY2(r.lines.join('\n').contains("konnten nicht nach"), qPrintable(r.lines.join('\n')));
        QVERIFY2(r.result.contains("Nicht gelungen") && r.result.contains("konnten nicht nach"), qPrintable(r.result));
    }
}

// Card data that lacks an EF its card type always has is filed, but marked,
// and the run does not end as done.
void CardRunTest::incompleteCardIsMarkedInTheNames() {
    CardRun r;
    r.Card(SynthCard(tachosynth::CardKind::Driver, VYTachoData::CardFid::DriverActivityData));
    QVERIFY(r.Run());
    QCOMPARE(r.code, 6);
    const auto files = r.Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    QVERIFY2(files[0].ends_with("_incomplete.dlc"), files[0].c_str());
    const auto eu = r.Files(r.out / "EU");
    QCOMPARE(eu.size(), std::size_t{1});
    QVERIFY2(eu[0].ends_with("_incomplete.ddd"), eu[0].c_str());
    QVERIFY2(r.lines.join('\n').contains("0504"), qPrintable(r.lines.join('\n')));
}

void CardRunTest::cardNamesPerCardType_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("driver: holder") << int(tachosynth::CardKind::Driver) << "C_Mueller_Juergen_";
    QTest::newRow("workshop: workshop name") << int(tachosynth::CardKind::Workshop) << "C_Werkstatt_Beispiel_";
    QTest::newRow("control: control body") << int(tachosynth::CardKind::Control) << "C_Polizei_Bremen_";
    QTest::newRow("company: company name") << int(tachosynth::CardKind::Company) << "C_Spedition_Beispiel_GmbH_";
}

// The name field that identifies each card type, read through its code page.
void CardRunTest::cardNamesPerCardType() {
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    CardRun r;
    r.Card(SynthCard(static_cast<tachosynth::CardKind>(kind)));
    QVERIFY(r.Run());
    QCOMPARE(r.code, 0);
    const auto files = r.Files(r.out);
    QCOMPARE(files.size(), std::size_t{1});
    // prefix, then the date: yyyy-mm-dd_hh-mm-ss.dlc
    QVERIFY2(files[0].rfind(prefix.toStdString(), 0) == 0 && files[0].size() == static_cast<std::size_t>(prefix.size()) + 23, files[0].c_str());
    // The result panel names the card and the folder; the test PKI is not
    // the installation's, so the signatures cannot count as valid.
    QVERIFY2(r.result.contains("Karte") && r.result.contains(QString::fromStdString(r.out.string())), qPrintable(r.result));
    QVERIFY2(r.result.contains("Tage mit Aktivit") || kind > int(tachosynth::CardKind::Workshop), qPrintable(r.result));
    if (kind == int(tachosynth::CardKind::Driver)) {
        QVERIFY2(r.result.contains("Müller, Jürgen"), qPrintable(r.result));
        r.shot.save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/station-result-card.png"));
    }
}

QTEST_MAIN(CardRunTest)
#include "CardRunTest.moc"
