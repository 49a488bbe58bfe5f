// The station's rules that need no window: command line, port filter, file
// utilities, card data, lamps, saved options.
#include <QtTest>
#include <sys/stat.h>

#include "AppTestSupport.h"
#include "commandline/CommandLine.h"
#include "dialog/Lamps.h"
#include "dialog/SavedOptions.h"
#include "files/CSystem.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ports/CComPortProperties.h"
#include "runs/CardData.h"
#include "runs/VuDownloadRun.h"

using namespace corvane::app;
using namespace corvane::app::test;
using namespace corvane::platform;

// QTest runs each slot as a test; commandLine and portFilter take their rows from the _data slots.
class LogicTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void commandLineKeepsPathsWhole();
    void portFilter_data();
    void portFilter();
    void portNames();
    void folderWriteTest();
    void checkedCopyCodes();
    void splitText();
    void holderNames();
    void encryptedCardData();
    void containerFileName();
    void utf8ToLatin1();
    void resultReport();
    void lamps();
    void savedOptionsNeedAllFourValues();
    void savedOptionsNeedTheKey();
    void rateOfLine();
};

// Each column is a field of the parsed CommandLine; the expected values use 0, empty or false
// where a switch is absent.
void LogicTest::commandLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("daysText");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetGiven");
    QTest::addColumn<QString>("p");

    QTest::newRow("auto VU with mask") << "/W:2 /T:7" << 2 << 7 << 0 << "" << "" << false << "";
    // Switch letters are accepted in lower case for /T, but pText comes only from upper-case /P;
    // /p:y is ignored.
    QTest::newRow("lower case") << "/t:130" << 0 << 130 << 0 << "" << "" << false << "";
    QTest::newRow("P upper only") << "/P:x /p:y" << 0 << 0 << 0 << "" << "" << false << "x";
    // Quotes and the trailing space are removed from the /F target.
    QTest::newRow("quoted target") << "/W:1 /F:\"card 1.bin\" " << 1 << 0 << 0 << "" << "card 1.bin" << true << "";
    QTest::newRow("days") << "/D:7 /T:16" << 0 << 16 << 7 << "7" << "" << false << "";
    // Switches without digits leave 0.
    QTest::newRow("no digits") << "/W: /T:x" << 0 << 0 << 0 << "" << "" << false << "";
    // The number ends at the first non-digit: "2abc" gives 2.
    QTest::newRow("trailing text") << "/W:2abc /T:64 " << 2 << 64 << 0 << "" << "" << false << "";
    QTest::newRow("no slash is one piece") << "W:2" << 2 << 0 << 0 << "" << "" << false << "";
    // A single piece "/F:D:5" gives target "D:5" and days text "0".
    QTest::newRow("one piece sets several") << "/F:D:5" << 0 << 0 << 0 << "0" << "D:5" << true << "";
    QTest::newRow("joined switches") << "/W:2/T:3" << 2 << 3 << 0 << "" << "" << false << "";
    QTest::newRow("empty") << "" << 0 << 0 << 0 << "" << "" << false << "";
    // An over-long number gives 2147483647, the largest int, instead of wrapping.
    QTest::newRow("huge number saturates") << "/T:99999999999" << 0 << 2147483647 << 0 << "" << "" << false << "";
}

void LogicTest::commandLine() {
    QFETCH(QString, text);
    const CommandLine c = ParseCommandLine(text.toStdString());
    QTEST(c.automaticMode, "mode");
    QTEST(static_cast<int>(c.optionMask), "mask");
    QTEST(c.days, "days");
    QTEST(QString::fromStdString(c.daysText), "daysText");
    QTEST(QString::fromStdString(c.cardTarget), "target");
    QTEST(c.targetGiven, "targetGiven");
    QTEST(QString::fromStdString(c.pText), "p");
}

// A path after /F is kept whole even though it contains slashes. SplitArguments splits at each
// '/': the text before the first slash gives an empty piece, spaces stay in the pieces, and
// nothing follows the final slash.
void LogicTest::commandLineKeepsPathsWhole() {
    const CommandLine c = ParseCommandLine("/W:1 /F:/home/tcuser/cards/k.bin /T:2");
    QCOMPARE(c.cardTarget, std::string("/home/tcuser/cards/k.bin"));
    QCOMPARE(c.optionMask, 2);
    QCOMPARE(c.automaticMode, 1);
    QCOMPARE(SplitArguments("/W:2 / /T:1 /"), (std::vector<std::string>{"", "W:2 ", " ", "T:1 "}));
}

// Each found entry is "name=description"; list is the ports expected after sorting and filtering.
void LogicTest::portFilter_data() {
    QTest::addColumn<QStringList>("found");  // "name=description"
    QTest::addColumn<QStringList>("list");
    QTest::newRow("one FTDI") << QStringList{"ttyUSB4=USB Serial Port"} << QStringList{"ttyUSB4"};
    // Only the highest number is kept, compared as a number: 10 wins over 3, though "ttyUSB10"
    // sorts before "ttyUSB3" as text.
    QTest::newRow("two FTDI keep the last by number")
        << QStringList{"ttyUSB10=USB Serial Port", "ttyUSB3=USB Serial Port"} << QStringList{"ttyUSB10"};
    QTest::newRow("bridges sorted") << QStringList{"ttyUSB7=CP210x USB to UART Bridge", "ttyUSB2=CP210x USB to UART Bridge"}
                                    << QStringList{"ttyUSB2", "ttyUSB7"};
    QTest::newRow("FTDI after bridge wins")
        << QStringList{"ttyUSB2=CP210x USB to UART Bridge", "ttyUSB5=USB Serial Port"} << QStringList{"ttyUSB5"};
    QTest::newRow("bridge after FTDI added")
        << QStringList{"ttyUSB1=USB Serial Port", "ttyUSB6=CP210x USB to UART Bridge"} << QStringList{"ttyUSB1", "ttyUSB6"};
    // Built-in ports are never listed.
    QTest::newRow("built-in never") << QStringList{"ttyS0=serial8250", "ttyACM0=usb serial port"} << QStringList{};
}

// The entries are joined with ';' into the ParseExtraPorts format.
void LogicTest::portFilter() {
    QFETCH(QStringList, found);
    std::string spec;
    for (const auto& f : found) spec += f.toStdString() + ";";
    // The ports the system found: the adapter filter applies to them alone.
    auto ports = ParseExtraPorts(spec);
    // ParseExtraPorts marks each entry as added (see portNames); clearing the flag makes them
    // ports found by the system, the only ones the filter applies to.
    for (auto& port : ports) port.added = false;
    SortPorts(ports);
    QStringList list;
    for (const auto& p : FilterPorts(ports)) list << QString::fromStdString(p);
    QTEST(list, "list");
}

// The port name is the text inside the parentheses after the description. With doubled parentheses
// the inner text is taken, and a name shorter than its description gives an empty result.
void LogicTest::portNames() {
    QCOMPARE(PortNameOfFriendlyName("USB Serial Port (COM5)", "USB Serial Port"), std::string("COM5"));
    QCOMPARE(PortNameOfFriendlyName("X ((/dev/pts/3))", "X"), std::string("/dev/pts/3"));
    QCOMPARE(PortNameOfFriendlyName("short", "a longer description"), std::string());
    // PortNumber reads the trailing digits; a name without them gives 0.
    QCOMPARE(PortNumber("COM12"), 12);
    QCOMPARE(PortNumber("/dev/pts/7"), 7);
    QCOMPARE(PortNumber("ttyX"), 0);
    // An entry without a description is a port too; one without a path is not.
    const auto extra = ParseExtraPorts("/dev/pts/3=USB Serial Port;/dev/pts/5;=x;/dev/pts/4=Other");
    QCOMPARE(extra.size(), std::size_t{3});
    QCOMPARE(extra[0].portName, std::string("/dev/pts/3"));
    QCOMPARE(extra[1].portName, std::string("/dev/pts/5"));
    QCOMPARE(extra[2].description, std::string("Other"));
    for (const auto& port : extra) QVERIFY(port.added);
}

// FolderWriteTest creates missing levels, returns 1 and reports the path with a slash added; a
// plain file returns -1 and reports the path as given.
void LogicTest::folderWriteTest() {
    Sandbox box;
    std::string message;
    const std::string deep = (box.Root() / "a" / "b" / "c").string();
    QCOMPARE(FolderWriteTest(deep, message), 1);
    QCOMPARE(message, "In dem Verzeichnis " + deep + "/\r\nkann geschrieben werden");
    QVERIFY(fs::is_directory(deep));
    QVERIFY(fs::is_empty(deep));  // the probe file is gone again

    WriteText(box.Root() / "file", "x");
    QCOMPARE(FolderWriteTest((box.Root() / "file").string(), message), -1);
    QCOMPARE(message, "In dem Verzeichnis " + (box.Root() / "file").string() + "\r\nkann nicht geschrieben werden");
    // An empty path returns 0 and leaves the message empty.
    QCOMPARE(FolderWriteTest("", message), 0);
    QVERIFY(message.empty());
    // Below a file no folder can be made: ends with -1 instead of trying forever.
    QCOMPARE(FolderWriteTest((box.Root() / "file" / "sub").string(), message), -1);
    // A user's file with the probe's old fixed name is left alone.
    WriteText(box.Root() / "ttt.txt", "keep");
    QCOMPARE(FolderWriteTest(box.Root().string(), message), 1);
    QCOMPARE(ReadText(box.Root() / "ttt.txt"), std::string("keep"));
}

// Each case gives the source, the target, the return code and the message expected from
// CheckedFileCopy.
void LogicTest::checkedCopyCodes() {
    Sandbox box;
    const auto src = (box.Root() / "src.bin").string();
    WriteText(src, "card data");
    WriteText(box.Root() / "empty", "");
    fs::create_directories(box.Root() / "dir.bin");
    struct Case {
        std::string source, target;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "x", -1, "Quelle nicht angegeben."},
        {src, "", -1, "Ziel nicht angegeben."},
        {(box.Root() / "none").string(), (box.Root() / "t").string(), -1, "Quelle nicht vorhanden."},
        {src, (box.Root() / "dir.bin").string(), -2, "Ziel ist da und kann nicht überschrieben werden."},
        {(box.Root() / "empty").string(), (box.Root() / "t_empty").string(), -6, "Quell hat keine Grösse."},
        {src, (box.Root() / "new" / "level" / "t.bin").string(), 2, "File ist da"},
    };
    for (const auto& c : cases) {
        std::string message;
        QCOMPARE(CheckedFileCopy(c.source, c.target, message), c.code);
        QCOMPARE(message, c.message);
    }
    QVERIFY(fs::exists(box.Root() / "t_empty"));  // created before the size check
    // Missing folders above the target are created, and the content is copied.
    QCOMPARE(ReadText(box.Root() / "new" / "level" / "t.bin"), std::string("card data"));

    // A read-only target is replaced.
    const auto ro = box.Root() / "ro.bin";
    WriteText(ro, "old");
    ::chmod(ro.c_str(), 0444);
    std::string message;
    QCOMPARE(CheckedFileCopy(src, ro.string(), message), 2);
    QCOMPARE(ReadText(ro), std::string("card data"));
}

void LogicTest::splitText() {
    // A trailing separator gives no final empty piece; a leading one gives an empty first piece.
    QCOMPARE(SplitText("a\r\n\r\nb\r\n", "\r\n"), (std::vector<std::string>{"a", "", "b"}));
    QCOMPARE(SplitText("", "\r\n"), std::vector<std::string>{});
    QCOMPARE(SplitText("\r\nx", "\r\n"), (std::vector<std::string>{"", "x"}));
}

namespace {
// Builds 1200 zero bytes with the given field copied at offset 906, where the test expects
// ReadHolderNames to look.
std::vector<std::uint8_t> CardWithName(const std::string& field) {
    std::vector<std::uint8_t> data(1200, 0);
    std::copy(field.begin(), field.end(), data.begin() + 906);
    return data;
}
}  // namespace

void LogicTest::holderNames() {
    // Surname, a 0x01 byte, first names, then spaces up to 70 characters; the names come back
    // without the padding.
    std::string field = "MUSTERMANN";
    field += '\x01';
    field += "ERIKA";
    field.resize(70, ' ');
    auto names = ReadHolderNames(CardWithName(field));
    QCOMPARE(names.surname, std::string("MUSTERMANN"));
    QCOMPARE(names.firstNames, std::string("ERIKA"));
    // A field without the 0x01 byte gives no surname.
    names = ReadHolderNames(CardWithName("NOCODEPAGE BYTE"));
    QVERIFY(names.surname.empty());
    // Shorter than the name field: no read past the end.
    names = ReadHolderNames(std::vector<std::uint8_t>(910, 'A'));
    QVERIFY(names.surname.empty());
    QVERIFY(ReadHolderNames({}).firstNames.empty());
}

// Forty bytes with byte 3 set to 4 and byte 4 set to 0x76 count as encrypted; one byte less, or
// another value at byte 4, does not.
void LogicTest::encryptedCardData() {
    std::vector<std::uint8_t> data(40, 0);
    data[3] = 4;
    data[4] = 0x76;
    QVERIFY(IsEncryptedCardData(data));
    data.resize(39);
    QVERIFY(!IsEncryptedCardData(data));
    data.resize(40);
    data[4] = 0x77;
    QVERIFY(!IsEncryptedCardData(data));
}

void LogicTest::containerFileName() {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so the file name shows tm_year+1900 and
    // tm_mon+1.
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    QCOMPARE(ContainerFileName("/out/", {"MUSTERMANN", "ERIKA"}, t),
             std::string("/out/C_MUSTERMANN_ERIKA_2024-03-05_14-07-09.dlc"));
    // Names from the card cannot leave the output folder.
    QCOMPARE(ContainerFileName("/out/", {"../../etc", "x/y"}, t),
             std::string("/out/C_.._.._etc_x_y_2024-03-05_14-07-09.dlc"));
}

void LogicTest::utf8ToLatin1() {
    // A two-byte sequence becomes one Latin-1 byte; longer sequences become a single '_'.
    QCOMPARE(Utf8ToLatin1("M\xC3\xBCller"), std::string("M\xFCller"));
    QCOMPARE(Utf8ToLatin1("\xE2\x82\xAC!"), std::string("_!"));   // three-byte sequence
    QCOMPARE(Utf8ToLatin1("\xF0\x9F\x98\x80x"), std::string("_x"));
    // The lead 0xC3 with a missing following byte is read as 0: ((0xC3 & 0x1F) << 6) | 0 = 0xC0.
    QCOMPARE(Utf8ToLatin1("end\xC3"), std::string("end\xC0"));     // lead at the end: next byte 0
    QCOMPARE(Utf8ToLatin1("\xF0"), std::string("_"));               // no read past the end
    QCOMPARE(Latin1ToUtf8("M\xFCller"), std::string("M\xC3\xBCller"));
}

// DDD lines get the folder eu in place of their own and keep the file name; DLC lines stay as they
// are. The last three cases show which inputs give no report or only the closing lines.
void LogicTest::resultReport() {
    const std::string eu = "/out/EU/";
    QCOMPARE(ResultReportLines("DDD:/x/M\xC3\xBCller.ddd\r\nDLC:/x/A.dlc\r\n", eu),
             (std::vector<std::string>{"DDD:/out/EU/M\xC3\xBCller.ddd", "DLC:/x/A.dlc", "*********************",
                                       "Bitte Karte entnehmen"}));
    QCOMPARE(ResultReportLines("DDD:/x/a.ddd\r\n", eu), std::vector<std::string>{});
    QCOMPARE(ResultReportLines("x\r\nDLC:/a\r\n", eu), std::vector<std::string>{});
    QCOMPARE(ResultReportLines("DDD:/x/a.ddd\r\nnone\r\n", eu), (std::vector<std::string>{"DDD:/out/EU/a.ddd"}));
    QCOMPARE(ResultReportLines("DDD:\r\nDLC:\r\n", eu),
             (std::vector<std::string>{"*********************", "Bitte Karte entnehmen"}));
}

// Each state holds seven lamps. The lamps light from the last one towards the first as the rate
// rises; 230400 and above light all seven, and rates between the buttons, such as 14400 and 4800,
// fall into the nearest lower step.
void LogicTest::lamps() {
    const std::pair<int, LampState> cases[] = {
        {230400, {true, true, true, true, true, true, true}},
        {460800, {true, true, true, true, true, true, true}},
        {115200, {false, true, true, true, true, true, true}},
        {57600, {false, false, true, true, true, true, true}},
        {38400, {false, false, false, true, true, true, true}},
        {19200, {false, false, false, false, true, true, true}},
        {14400, {false, false, false, false, false, true, true}},
        {9600, {false, false, false, false, false, false, true}},
        {4800, {false, false, false, false, false, false, true}},
    };
    for (const auto& [rate, lamps] : cases) QVERIFY2(LampsForRate(rate) == lamps, QByteArray::number(rate));
}

// LoadSavedOptions needs DWTrepp, DWTageFlags, DWTage and DWDLSpeed, each with four bytes.
void LogicTest::savedOptionsNeedAllFourValues() {
    Sandbox box;
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n";
    const auto store = corvane::platform::RegistryStore::Default();
    box.SetRegistry(key + "\"DWTrepp\"=dword:00000003\r\n\"DWTageFlags\"=dword:00000002\r\n\"DWTage\"=dword:00000039\r\n");
    QVERIFY(!LoadSavedOptions(store));  // DWDLSpeed missing
    box.SetRegistry(key +
                    "\"DWTrepp\"=dword:00000003\r\n\"DWTageFlags\"=dword:00000002\r\n\"DWTage\"=hex:39,00\r\n"
                    "\"DWDLSpeed\"=dword:00001c20\r\n");
    QVERIFY(!LoadSavedOptions(store));  // two bytes are not a DWORD
    // Four hex bytes are accepted as a DWORD in little-endian order: 39,00,00,00 is 57, and
    // DWDLSpeed 0x1c20 is 7200.
    box.SetRegistry(key +
                    "\"DWTrepp\"=dword:00000003\r\n\"DWTageFlags\"=dword:00000002\r\n\"DWTage\"=hex:39,00,00,00\r\n"
                    "\"DWDLSpeed\"=dword:00001c20\r\n");
    const auto o = LoadSavedOptions(store);
    QVERIFY(o);
    QCOMPARE(o->tage, 57u);
    QCOMPARE(o->dlSpeed, 7200u);
    box.SetRegistry("this is not a registry file");
    QVERIFY(!LoadSavedOptions(store));
}

// Storing fails without the key and writes no DWTrepp; once the key exists, the values are stored
// and read back.
void LogicTest::savedOptionsNeedTheKey() {
    Sandbox box;
    auto store = corvane::platform::RegistryStore::Default();
    QVERIFY(!StoreSavedOptions(store, {1, 2, 3, 4}));
    QVERIFY(!fs::exists(box.Registry()) || box.RegistryText().find("DWTrepp") == std::string::npos);
    box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n");
    QVERIFY(StoreSavedOptions(store, {1, 2, 3, 230400}));
    const auto o = LoadSavedOptions(store);
    QVERIFY(o);
    QCOMPARE(o->dlSpeed, 230400u);
}

// The test expects a value only for lines that name a baudrate. A space after "rate=" is skipped,
// and text that is no number gives 0.
void LogicTest::rateOfLine() {
    QCOMPARE(RateOfLine("VeyraCheckAndSetBaudrate(): found baudrate=115200\r\n"), std::optional<int>(115200));
    QCOMPARE(RateOfLine("in InitDownload()\r\n"), std::optional<int>());
    QCOMPARE(RateOfLine("x found baudrate rate= 57600 parityMode=2\r\n"), std::optional<int>(57600));
    QCOMPARE(RateOfLine("desired baudrate rate=abc"), std::optional<int>(0));
}

// No QApplication is needed: these tests create no widgets.
QTEST_GUILESS_MAIN(LogicTest)
#include "LogicTest.moc"
