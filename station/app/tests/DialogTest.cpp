// The main dialog and the settings dialog under the offscreen platform:
// layout, handlers and enable rules, lamps, options in the registry, the
// command line applied to the controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "AppTestSupport.h"
#include "dialog/CGKDLDlg.h"
#include "dialog/DialogUnits.h"
#include "files/CSystem.h"
#include "language/UiLanguage.h"
#include "settings/CSettings.h"

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

// Section header of the options key, in registry-file text. Tests that save or load options put it
// into the sandbox registry first; without it nothing is written (see the end of
// odd_saved_values).
const std::string kCorvaneKey = "[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n";

// Stub for the dialog's handoff callback: every call returns -1.
int NoHandoff(const char*, std::uint8_t*, std::uint32_t, std::uint8_t*, std::uint32_t*, int, char*) { return -1; }

// Builds a dialog the way the program opens it. The argument text is set before OnInitDialog, the
// order commandLineMask relies on to find the command line already applied to the controls.
struct Opened {
    explicit Opened(const std::string& args = "") : dialog(clock, NoHandoff) {
        dialog.SetArgumentText(args);
        dialog.OnInitDialog();
    }
    // Controls are found by object name, which is the decimal control id; a missing id gives null,
    // and Click and On dereference it without a check.
    QAbstractButton* B(int id) { return dialog.findChild<QAbstractButton*>(QString::number(id)); }
    QLineEdit* Days() { return dialog.findChild<QLineEdit*>(QString::number(kIdDaysField)); }
    // A real left click at the centre, so the dialog's own handlers and enable rules run as for a
    // user; setChecked would bypass them.
    void Click(int id) { QTest::mouseClick(B(id), Qt::LeftButton, {}, B(id)->rect().center()); }
    bool On(int id) { return B(id)->isChecked(); }
    bool Enabled(int id) { return dialog.findChild<QWidget*>(QString::number(id))->isEnabled(); }

    // Declared before dialog so it is constructed first; the dialog's constructor receives it.
    corvane::platform::VirtualClock clock;
    CGKDLDlg dialog;
};

}  // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name.
class DialogTest : public QObject {
    Q_OBJECT
private slots:
    void layoutInDialogUnits();
    void titleAndDefaults();
    void checkBoxesInvert();
    void activityRule();
    void dayButtons();
    void specialEnables168();
    void baudButtonsSetLamps();
    void showBaudRate();
    void optionControlsDisabledAndBack();
    void savesAndLoadsOptions_data();
    void savesAndLoadsOptions();
    void odd_saved_values();
    void enterEndsAndSaves();
    void commandLineMask_data();
    void commandLineMask();
    void readChoice();
    void outputAndProgress();
    void settingsDialog();
    void freshInstallationUsesTheDefaults();
    void longFileNamesKeepTheirEnds();
    void languageSetting();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
};

// Every expected rectangle goes through DialogUnits, so the comparison holds at any font size or
// scale the test runs with.
void DialogTest::layoutInDialogUnits() {
    Sandbox box;
    Opened o;
    const DialogUnits& du = o.dialog.Units();
    QCOMPARE(o.dialog.size(), QSize(du.X(520), du.Y(178)));
    // Each entry is a control id, its German text and its rectangle in dialog units (x, y, width,
    // height).
    const std::tuple<int, QString, QRect> expected[] = {
        {kIdFinish, "Beenden", du.Rect(415, 152, 93, 19)},
        {kIdDownload, "Fahrtenschreiber - Download", du.Rect(281, 152, 127, 19)},
        {kIdSettings, "Einstellungen", du.Rect(7, 153, 127, 18)},
        {kIdActivities, "Aktivitäten", du.Rect(16, 25, 51, 10)},
        {kIdComplete, "Komplett", du.Rect(84, 26, 44, 10)},
        {kIdLastDownload, "Letzter Download", du.Rect(84, 56, 59, 10)},
        {kIdSpeed168, "mit 168h Geschwindigkeiten", du.Rect(31, 138, 104, 10)},
        {kIdBaudAbove, "> 115.200", du.Rect(456, 29, 50, 8)},
        {kIdBaud9600, "9.600", du.Rect(471, 94, 35, 8)},
    };
    for (const auto& [id, text, rect] : expected) {
        auto* b = o.B(id);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->geometry(), rect);
    }
    // Named children without a kId constant here; "1029" is the output list (see
    // longFileNamesKeepTheirEnds).
    QCOMPARE(o.dialog.findChild<QWidget*>("1029")->geometry(), du.Rect(145, 26, 261, 112));
    QCOMPARE(o.dialog.findChild<QWidget*>("1072")->geometry(), du.Rect(145, 140, 261, 9));
    // "Abbrechen" takes the download button's place while a download runs.
    QCOMPARE(o.B(kIdCancel)->geometry(), du.Rect(281, 152, 127, 19));
    QVERIFY(o.B(kIdCancel)->isHidden());
    // A 1280x800 screen at 150 %, with room for the title bar.
    QVERIFY(o.dialog.width() * 1.5 <= 1280);
    QVERIFY((o.dialog.height() + 40) * 1.5 <= 800);
    // "1028" is the progress bar that outputAndProgress drives.
    QCOMPARE(o.dialog.findChild<QWidget*>("1028")->geometry(), du.Rect(145, 12, 261, 9));
    QVERIFY(!o.B(kIdCardReader)->isHidden());
    QCOMPARE(o.B(kIdCardReader)->text(), QString("Fahrerkarte lesen"));
    // No pcscd with a reader here: off, and the tooltip says what to do.
    QVERIFY(!o.B(kIdCardReader)->isEnabled());
    QVERIFY2(o.B(kIdCardReader)->toolTip().contains("bitte"), qPrintable(o.B(kIdCardReader)->toolTip()));
    QVERIFY(o.B(kIdTest22)->isHidden());
    QCOMPARE(o.dialog.findChild<QLabel*>("1071")->font().weight(), QFont::ExtraBold);
    // As the default button, Finish is what Return triggers in enterEndsAndSaves.
    QVERIFY(static_cast<QPushButton*>(o.B(kIdFinish))->isDefault());
}

// With an empty sandbox there are no saved options, so the dialog opens with its built-in
// defaults.
void DialogTest::titleAndDefaults() {
    Sandbox box;
    Opened o;
    QCOMPARE(o.dialog.windowTitle(), QString::fromStdString("CorvaneStation [" + ProductVersionText() + "]"));
    // The version text must be four dot-separated numbers.
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(QString::fromStdString(ProductVersionText())).hasMatch());
    for (int id : {kIdActivities, kIdEvents, kIdSpeed, kIdTechnical, kIdBaud115200, kIdDay57}) QVERIFY(o.On(id));
    for (int id : {kIdCard, kIdSpecial, kIdSpeed168, kIdDay2, kIdBaudAbove}) QVERIFY(!o.On(id));
    QCOMPARE(o.Days()->text(), QString("57"));
    // A fixed day button is selected, so the days field is read-only.
    QVERIFY(!o.Days()->isEnabled());
    QVERIFY(o.Enabled(kIdDay8) && o.Enabled(kIdComplete) && !o.Enabled(kIdSpeed168));
    // The lamps still show 460800 from the set-up.
    QCOMPARE(o.dialog.Lamps(), LampsForRate(460800));
}

// Each box is clicked twice and must come back to its starting state; no box is tied to another.
void DialogTest::checkBoxesInvert() {
    Sandbox box;
    Opened o;
    for (int id : {kIdEvents, kIdSpeed, kIdTechnical, kIdCard}) {
        const bool before = o.On(id);
        o.Click(id);
        QCOMPARE(o.On(id), !before);
        o.Click(id);
        QCOMPARE(o.On(id), before);
    }
}

// Unchecking activities disables every day choice and the days field. Checking it again restores
// them.
void DialogTest::activityRule() {
    Sandbox box;
    Opened o;
    o.Click(kIdDays);
    QVERIFY(o.Days()->isEnabled());
    o.Click(kIdActivities);
    QVERIFY(!o.On(kIdActivities));
    for (int id : {kIdComplete, kIdLastDownload, kIdDays, kIdDay2, kIdDay92}) QVERIFY(!o.Enabled(id));
    QVERIFY(!o.Days()->isEnabled());
    o.Click(kIdActivities);
    QVERIFY(o.Days()->isEnabled());
    QVERIFY(o.Enabled(kIdComplete) && o.Enabled(kIdDay92));

    // Once day 15 is selected, toggling activities must leave the field disabled: its state
    // follows the selected day button, not its state before the toggle.
    o.Click(kIdDay15);
    o.Click(kIdActivities);
    o.Click(kIdActivities);
    QVERIFY(!o.Days()->isEnabled());
}

// Komplett writes 365, Tage keeps the current text and enables the field, last download writes 0,
// and a fixed button writes its own number.
void DialogTest::dayButtons() {
    Sandbox box;
    Opened o;
    o.Click(kIdComplete);
    QCOMPARE(o.Days()->text(), QString("365"));
    QVERIFY(o.On(kIdComplete) && !o.On(kIdDay57));
    o.Click(kIdDays);
    QCOMPARE(o.Days()->text(), QString("365"));
    QVERIFY(o.Days()->isEnabled() && o.On(kIdDays) && !o.On(kIdComplete));
    o.Click(kIdLastDownload);
    QCOMPARE(o.Days()->text(), QString("0"));
    QVERIFY(!o.Days()->isEnabled());
    o.Click(kIdDay29);
    QCOMPARE(o.Days()->text(), QString("29"));
    // Clicking a selected button again keeps it selected.
    o.Click(kIdDay29);
    QVERIFY(o.On(kIdDay29));
}

// Speed168 can only be used while special is checked.
void DialogTest::specialEnables168() {
    Sandbox box;
    Opened o;
    o.Click(kIdSpecial);
    QVERIFY(o.On(kIdSpecial) && o.Enabled(kIdSpeed168));
    o.Click(kIdSpeed168);
    QVERIFY(o.On(kIdSpeed168));  // an automatic check box
    o.Click(kIdSpecial);
    QVERIFY(!o.Enabled(kIdSpeed168));
}

void DialogTest::baudButtonsSetLamps() {
    Sandbox box;
    Opened o;
    const std::pair<int, int> clicks[] = {{kIdBaudAbove, 230400}, {kIdBaud115200, 115200}, {kIdBaud57600, 57600},
                                          {kIdBaud38400, 38400},  {kIdBaud19200, 19200},   {kIdBaud9600, 9600}};
    for (auto [id, rate] : clicks) {
        o.Click(id);
        QVERIFY(o.On(id));
        QCOMPARE(o.dialog.Lamps(), LampsForRate(rate));
        int checked = 0;
        // Exactly one baud button may be checked after each click: the buttons behave as one
        // exclusive group.
        for (auto [other, r] : clicks) checked += o.On(other);
        QCOMPARE(checked, 1);
    }
    // Painted: the 19200 lamp red after "9.600", the 9600 lamp green.
    const QImage image = o.dialog.grab().toImage();
    const auto lampColour = [&](const char* id) {
        return image.pixelColor(o.dialog.findChild<QWidget*>(id)->geometry().center());
    };
    QCOMPARE(lampColour("1052"), QColor(0, 255, 0));
    QCOMPARE(lampColour("1051"), QColor(255, 0, 0));
}

// ShowBaudRate moves the button, the lamps and the settings' rate together.
void DialogTest::showBaudRate() {
    Sandbox box;
    Opened o;
    o.dialog.ShowBaudRate(57600);
    QVERIFY(o.On(kIdBaud57600) && !o.On(kIdBaud115200));
    QCOMPARE(o.dialog.Lamps(), LampsForRate(57600));
    QCOMPARE(o.dialog.Settings().BaudRate(), 57600);
    // 12345 matches no button, so it ends on 9600 for the button and for the settings.
    o.dialog.ShowBaudRate(12345);
    QVERIFY(o.On(kIdBaud9600));
    QCOMPARE(o.dialog.Settings().BaudRate(), 9600);
    // The log's baud button leaves the lamps alone.
    o.dialog.SetBaudButton(230400);
    QVERIFY(o.On(kIdBaudAbove));
    QCOMPARE(o.dialog.Lamps(), LampsForRate(9600));
}

// The days field is enabled before the options are disabled, so the test can see that it is left
// as it was.
void DialogTest::optionControlsDisabledAndBack() {
    Sandbox box;
    Opened o;
    o.Click(kIdDays);
    o.dialog.SetOptionControlsEnabled(false);
    for (int id : {kIdSettings, kIdDownload, kIdActivities, kIdEvents, kIdCard, kIdSpecial, kIdComplete, kIdDay2,
                   kIdDays, kIdLastDownload, kIdBaud9600, kIdOutput})
        QVERIFY2(!o.Enabled(id), QByteArray::number(id));
    QVERIFY(o.Days()->isEnabled());  // left as it is
    // Finish stays enabled, so the program can always be ended.
    QVERIFY(o.Enabled(kIdFinish));
    o.dialog.SetOptionControlsEnabled(true);
    for (int id : {kIdSettings, kIdDownload, kIdActivities, kIdComplete, kIdDay2, kIdBaud9600, kIdOutput})
        QVERIFY(o.Enabled(id));
    // Speed168 stays disabled because special is unchecked: re-enabling applies the enable rules
    // again instead of enabling everything.
    QVERIFY(o.Days()->isEnabled() && !o.Enabled(kIdSpeed168));
}

// Each row gives the clicks and the expected registry lines, joined by '|'. DWTage 0x39 is 57 and
// 0x16d is 365. DWDLSpeed 0x38400 is 230400, 0x4b00 is 19200 and 0x2580 is 9600.
void DialogTest::savesAndLoadsOptions_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("values");
    QTest::newRow("57 keeps only the days")
        << QList<int>{kIdBaudAbove}
        << "\"DWTrepp\"=dword:0000000f|\"DWTageFlags\"=dword:00000000|\"DWTage\"=dword:00000039|\"DWDLSpeed\"=dword:00038400";
    // Tage keeps the field's text, so DWTage stays 57 even though DWTageFlags changes.
    QTest::newRow("all boxes and Tage")
        << QList<int>{kIdCard, kIdSpecial, kIdSpeed168, kIdDays, kIdBaud19200}
        << "\"DWTrepp\"=dword:0000007f|\"DWTageFlags\"=dword:00000040|\"DWTage\"=dword:00000039|\"DWDLSpeed\"=dword:00004b00";
    QTest::newRow("Komplett and last")
        << QList<int>{kIdComplete, kIdActivities, kIdBaud9600}
        << "\"DWTrepp\"=dword:0000000e|\"DWTageFlags\"=dword:00000001|\"DWTage\"=dword:0000016d|\"DWDLSpeed\"=dword:00002580";
}

// Each row: click, record the control states, end with Finish (which saves), then open a second
// dialog and compare it with the recorded states.
void DialogTest::savesAndLoadsOptions() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, values);
    Sandbox box;
    box.SetRegistry(kCorvaneKey);
    LampState lamps;
    std::map<int, bool> state;
    QString days;
    {
        Opened o;
        for (int id : clicks) o.Click(id);
        for (int id : {kIdActivities, kIdEvents, kIdCard, kIdSpecial, kIdSpeed168, kIdComplete, kIdDays, kIdDay57,
                       kIdBaudAbove, kIdBaud19200, kIdBaud9600})
            state[id] = o.On(id);
        days = o.Days()->text();
        o.Click(kIdFinish);
        QVERIFY(o.dialog.result() == QDialog::Accepted);
        lamps = o.dialog.Lamps();
    }
    const QString text = QString::fromStdString(box.RegistryText());
    // Compared case-insensitively, so the case of the hex digits does not matter.
    for (const auto& v : values.split('|')) QVERIFY2(text.contains(v, Qt::CaseInsensitive), qPrintable(text));

    Opened again;
    for (auto [id, on] : state) {
        // "57" has no bit of its own, and is checked again when no bit is set.
        QVERIFY2(again.On(id) == on, QByteArray::number(id));
    }
    QCOMPARE(again.Days()->text(), days);
    // Only the first row saves 0x38400, which is 230400; reloading it must light the lamps for
    // that rate.
    if (values.contains("00038400")) QCOMPARE(again.dialog.Lamps(), LampsForRate(230400));
    if (values.contains("DWTage\"=dword:00000039")) QCOMPARE(again.dialog.ReadChoice().days, 57);
}

// DWDLSpeed 0x12c0 is 4800, which matches no button; the dialog falls back to 9600 for the button
// and the lamps.
void DialogTest::odd_saved_values() {
    Sandbox box;
    box.SetRegistry(kCorvaneKey +
                    "\"DWTrepp\"=dword:00000010\r\n\"DWTageFlags\"=dword:00000000\r\n\"DWTage\"=dword:00000005\r\n"
                    "\"DWDLSpeed\"=dword:000012c0\r\n");
    {
        Opened o;
        QVERIFY(o.On(kIdBaud9600));
        QCOMPARE(o.dialog.Lamps(), LampsForRate(9600));
        QVERIFY(o.On(kIdCard) && !o.On(kIdActivities));
        QCOMPARE(o.Days()->text(), QString("5"));
        QVERIFY(o.On(kIdDays) && !o.On(kIdDay57));  // no bit and not 57 days: "Tage:" with the days
    }
    // Only DWTrepp is present: with fewer than all four values nothing is loaded, as
    // savedOptionsNeedAllFourValues also checks.
    box.SetRegistry(kCorvaneKey + "\"DWTrepp\"=dword:00000010\r\n");
    {
        Opened o;  // incomplete: the defaults stay
        QVERIFY(!o.On(kIdCard) && o.On(kIdActivities) && o.On(kIdBaud115200));
    }
    // Without the key nothing is saved, and the program still ends.
    Sandbox noKey;
    Opened o;
    o.dialog.reject();
    // Rejecting with no registry key present must not create a registry file.
    QVERIFY(!fs::exists(noKey.Registry()));
}

// Return is pressed while a check box has the focus; the default Finish button still handles it,
// accepts the dialog and saves the options.
void DialogTest::enterEndsAndSaves() {
    Sandbox box;
    box.SetRegistry(kCorvaneKey);
    Opened o;
    o.dialog.show();
    // Key events need a shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&o.dialog));
    o.B(kIdEvents)->setFocus();
    QTest::keyClick(&o.dialog, Qt::Key_Return);
    QVERIFY(!o.dialog.isVisible());
    QCOMPARE(o.dialog.result(), int(QDialog::Accepted));
    QVERIFY(box.RegistryText().find("DWDLSpeed") != std::string::npos);
    QVERIFY(!o.Enabled(kIdDownload));  // the exit sequence disables the options
}

// Each row gives the arguments, the ids that must be checked and the expected days text. All other
// ids listed in the test must be unchecked.
void DialogTest::commandLineMask_data() {
    QTest::addColumn<QString>("args");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("days");
    QTest::newRow("/T:7") << "/W:0 /T:7" << QList<int>{kIdCard, kIdActivities, kIdComplete, kIdDay2} << "2";
    QTest::newRow("/t:130") << "/t:130" << QList<int>{kIdActivities, kIdTechnical, kIdDay2} << "2";
    QTest::newRow("/D:7 /T:16") << "/D:7 /T:16" << QList<int>{kIdDays} << "7";
    // With a mask but no /D, the days field is empty; the test then expects ReadChoice to give 1
    // day.
    QTest::newRow("/T:16 alone") << "/T:16" << QList<int>{kIdDays} << "";
    QTest::newRow("day 92 and special")
        << "/T:28706" << QList<int>{kIdActivities, kIdDay92, kIdSpecial, kIdSpeed168, kIdEvents} << "92";
    // /P carries no mask, so the defaults stay.
    QTest::newRow("no mask keeps options") << "/P:x"
                                           << QList<int>{kIdActivities, kIdEvents, kIdSpeed, kIdTechnical, kIdDay57}
                                           << "57";
}

void DialogTest::commandLineMask() {
    QFETCH(QString, args);
    QFETCH(QList<int>, checked);
    Sandbox box;
    Opened o(args.toStdString());
    const int all[] = {kIdActivities, kIdEvents, kIdSpeed, kIdTechnical, kIdCard, kIdSpecial, kIdSpeed168,
                       kIdComplete,   kIdLastDownload, kIdDays, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92};
    // Checked both ways: an id is checked exactly when the row lists it.
    for (int id : all) QVERIFY2(o.On(id) == checked.contains(id), QByteArray::number(id));
    QTEST(o.Days()->text(), "days");
    QVERIFY(o.On(kIdBaud115200));  // the mask has no baud bit
    if (args == "/T:16") QCOMPARE(o.dialog.ReadChoice().days, 1);
    if (args == "/W:0 /T:7") QCOMPARE(o.dialog.ReadChoice().flags, 0x23u);
}

// The defaults give flags 0x1F, 57 days, 115200 baud and no port.
void DialogTest::readChoice() {
    Sandbox box;
    Opened o;
    auto c = o.dialog.ReadChoice();
    QCOMPARE(c.flags, 0x1Fu);
    QCOMPARE(c.days, 57);
    QCOMPARE(c.baud, 115200);
    QVERIFY(c.port.empty());
    o.Click(kIdSpecial);
    o.Click(kIdSpeed168);
    o.Click(kIdCard);
    o.Click(kIdLastDownload);
    o.Click(kIdBaudAbove);
    c = o.dialog.ReadChoice();
    QCOMPARE(c.flags, 0x7FC3Fu);
    // Last download is read back as -2 days.
    QCOMPARE(c.days, -2);
    // The test expects the baud to stay 115200 even after the button above 115.200 was clicked.
    QCOMPARE(c.baud, 115200);
    o.Click(kIdDays);
    // With Tage selected, a field of "0" is read as 1 day.
    o.Days()->setText("0");
    QCOMPARE(o.dialog.ReadChoice().days, 1);
}

void DialogTest::outputAndProgress() {
    Sandbox box;
    Opened o;
    o.dialog.AppendOutputLine("a");
    o.dialog.AppendOutputLine("b");
    // Inserted lines go before the existing ones, in the order given.
    o.dialog.InsertOutputLinesAtTop({"x", "y"});
    QCOMPARE(o.dialog.OutputLines(), (QStringList{"x", "y", "a", "b"}));
    auto* bar = o.dialog.findChild<QProgressBar*>("1028");
    // One hundred steps of 1 fill the bar to 100; one more step wraps it to 1 instead of stopping
    // at the end.
    for (int i = 0; i < 100; ++i) o.dialog.AdvanceProgress(1);
    QCOMPARE(bar->value(), 100);
    o.dialog.AdvanceProgress(1);
    QCOMPARE(bar->value(), 1);  // past the end: starts again
}

// The settings dialog reads its output type and container path from the registry, and its ports
// from CORVANE_EXTRA_PORTS.
void DialogTest::settingsDialog() {
    Sandbox box;
    box.SetRegistry("[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane]\r\n" + RegValue("OutputType", "DDDX") +
                    "\r\n[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" +
                    RegValue("ContainerPath", (box.Root() / "out").string()));
    qputenv("CORVANE_EXTRA_PORTS", "/dev/pts/90=CP210x USB to UART Bridge;/dev/pts/7=CP210x USB to UART Bridge");
    Opened o;
    CSettings& s = o.dialog.Settings();
    // The folder is read back with a trailing slash added.
    QCOMPARE(s.OutputFolder(), (box.Root() / "out").string() + "/");
    // The stored "DDDX" is read back as "DDD".
    QCOMPARE(s.OutputType(), std::string("DDD"));
    QVERIFY(s.TempFolder().ends_with("/") && fs::is_directory(s.TempFolder()));
    // The ports are sorted by number, so 7 comes before 90.
    QCOMPARE(s.PortList(), (std::vector<std::string>{"/dev/pts/7", "/dev/pts/90"}));

    // A zero-delay timer runs inside the modal loop that the settings click starts. It checks the
    // controls and then accepts, which ends the loop and lets Click return.
    QTimer::singleShot(0, [&] {
        auto* ports = s.findChild<QComboBox*>();
        QCOMPARE(ports->count(), 2);
        QCOMPARE(ports->currentText(), QString("/dev/pts/7"));
        ports->setCurrentIndex(1);
        auto* eu = s.findChild<QCheckBox*>();
        QVERIFY(eu->isChecked() && !eu->isEnabled());
        const auto edits = s.findChildren<QLineEdit*>();
        QVERIFY(edits.size() == 2 && edits[1]->isReadOnly());
        QCOMPARE(edits[1]->text().toStdString(), s.OutputFolder());
        s.accept();
    });
    o.Click(kIdSettings);
    // The choice in the box is not kept: a run takes the first port.
    QCOMPARE(o.dialog.ReadChoice().port, std::string("/dev/pts/7"));
    // The variable is removed so later tests see no extra ports.
    qunsetenv("CORVANE_EXTRA_PORTS");
}

// With no user registry file, the options come from the file named by CORVANE_REGISTRY_DEFAULTS.
// ${XDG_DATA_HOME} in that file is replaced with the environment value.
void DialogTest::freshInstallationUsesTheDefaults() {
    Sandbox box;  // no settings file of the user's
    WriteText(box.Root() / "defaults.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n" + kCorvaneKey + "\r\n" +
                  "[HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph]\r\n" +
                  RegValue("ContainerPath", "${XDG_DATA_HOME}/corvane/downloads"));
    qputenv("CORVANE_REGISTRY_DEFAULTS", (box.Root() / "defaults.reg").string().c_str());
    qputenv("XDG_DATA_HOME", (box.Root() / "data").string().c_str());
    {
        Opened o;
        QCOMPARE(o.dialog.Settings().OutputFolder(), (box.Root() / "data/corvane/downloads/").string());
        o.Click(kIdEvents);
        // Accepting saves, with events unchecked.
        o.dialog.accept();
    }
    // The options went to the user's own file, the defaults stayed as they were.
    QVERIFY(box.RegistryText().find("\"DWTrepp\"") != std::string::npos);
    QVERIFY(ReadText(box.Root() / "defaults.reg").find("DWTrepp") == std::string::npos);
    {
        Opened o;
        QVERIFY(!o.On(kIdEvents));  // read back
    }
    // Both variables are removed so that later tests use the normal registry and data paths.
    qunsetenv("CORVANE_REGISTRY_DEFAULTS");
    qunsetenv("XDG_DATA_HOME");
}

// A path with 200 repeated characters in the middle is far wider than the list.
void DialogTest::longFileNamesKeepTheirEnds() {
    Sandbox box;
    Opened o;
    const QString path = "/home/fleet/" + QString(200, 'x') + "/EU/M_20240101_1200_B-AB123_DEU.ddd";
    o.dialog.AppendOutputLine(path);
    auto* list = o.dialog.findChild<QTreeWidget*>("1029");
    QCOMPARE(list->textElideMode(), Qt::ElideLeft);  // the file name stays whole
    QCOMPARE(list->topLevelItem(0)->toolTip(0), path);
}

// The setting forces a language; without it the system's locale decides,
// and the neutral C locale of the tests keeps German.
void DialogTest::languageSetting() {
    // No language is stored in the sandbox, so the German default is expected.
    Sandbox box;
    QCOMPARE(int(ChosenLanguage()), int(UiLanguage::German));
    QVERIFY(StoreLanguageSetting(QStringLiteral("en")));
    QCOMPARE(int(ChosenLanguage()), int(UiLanguage::English));
    // The choice is stored as a plain string value in the registry.
    QVERIFY(box.RegistryText().find("\"Language\"=\"en\"") != std::string::npos);
    QVERIFY(StoreLanguageSetting(QStringLiteral("de")));
    QCOMPARE(int(ChosenLanguage()), int(UiLanguage::German));
    box.SetRegistry(kCorvaneKey + RegValue("Language", "fr"));  // not one of ours: the locale decides
    QCOMPARE(LanguageSetting(), QString());
}

// One row per interface language.
void DialogTest::textsFitTheirControls_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("German") << int(UiLanguage::German);
    QTest::newRow("English") << int(UiLanguage::English);
}

// Every text is shown whole, in both languages, at the font size the test
// runs with (CTest runs it on screens of 96, 120 and 144 dpi: 100, 125 and
// 150 %, where Qt renders the same layout at a larger scale).
// The text's width in the control's font, plus the indicator and the
// spacing of check boxes and radio buttons or the margins of push buttons,
// must not exceed the control's width. Screenshots go to the build folder.
void DialogTest::textsFitTheirControls() {
    QFETCH(int, language);
    Sandbox box;
    // Installed before the dialog is built, so its texts come in this language; German is restored
    // at the end for later tests.
    InstallTranslation(static_cast<UiLanguage>(language));
    // Qt 6 turns a screen's dpi above 96 into a scale: 120 dpi is 125 %.
    const int percent = qRound(QGuiApplication::primaryScreen()->devicePixelRatio() * 100);
    const QString tag = QStringLiteral("%1-%2").arg(language == int(UiLanguage::English) ? "en" : "de").arg(percent);
    // Optional check of the screen scale: with CORVANE_EXPECT_DPI=120 the expected value is
    // 120*100/96 = 125, and with 144 it is 150.
    if (const QByteArray dpi = qgetenv("CORVANE_EXPECT_DPI"); !dpi.isEmpty()) QCOMPARE(percent, dpi.toInt() * 100 / 96);
    {
        Opened o;
        // The texts come in the installed language.
        QCOMPARE(o.B(kIdCardReader)->text(),
                 QString(language == int(UiLanguage::English) ? "Read driver card" : "Fahrerkarte lesen"));
        CSettings& settings = o.dialog.Settings();
        // The main dialog and its settings dialog are shown without a modal loop, so each can be
        // measured and grabbed.
        for (QWidget* dialog : {static_cast<QWidget*>(&o.dialog), static_cast<QWidget*>(&settings)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                // Hidden controls, such as the cancel button, are not measured.
                if (!w->isVisibleTo(dialog)) continue;
                const QFontMetrics m(w->font());
                const QStyle* style = w->style();
                int need = 0;
                QString text;
                // Word-wrapped labels break their text over lines, so one line's width is no limit
                // for them.
                if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
                    text = label->text();
                    need = m.horizontalAdvance(text);
                } else if (auto* push = qobject_cast<QPushButton*>(w)) {
                    text = push->text();
                    // The button margin counts on both sides of the text.
                    need = m.horizontalAdvance(text) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
                } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
                    text = check->text();
                    need = m.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_IndicatorWidth) +
                           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
                } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                    text = radio->text();
                    need = m.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
                }
                // Other widget types, and controls without text, are skipped.
                if (text.isEmpty()) continue;
                QVERIFY2(need <= w->width(), qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                                            .arg(tag, text).arg(need).arg(w->width())));
                QVERIFY2(m.height() <= w->height(), qPrintable(text));
            }
            // A 1280x800 screen has room for the main window at 150 %.
            QVERIFY2(dialog->width() * 1.5 <= 1280 && (dialog->height() + 40) * 1.5 <= 800,
                     qPrintable(QStringLiteral("%1: %2x%3").arg(tag).arg(dialog->width()).arg(dialog->height())));
            // The file name holds the dialog, the language and the scale, for example
            // station-main-de-125.png.
            dialog->grab().save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/station-%1-%2.png")
                                    .arg(dialog == &o.dialog ? "main" : "settings", tag));
            dialog->hide();
        }
    }
    InstallTranslation(UiLanguage::German);
}

// A full QApplication is needed, since the tests build and show widgets.
QTEST_MAIN(DialogTest)
#include "DialogTest.moc"
