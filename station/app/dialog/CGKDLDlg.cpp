/*
 * Builds the main dialog from a table of dialog-unit rectangles, connects the clicks, and runs the
 * opening sequence: fixed defaults, then saved options, then the command line, then an automatic
 * run posted to the event loop. The option check boxes and day radios never toggle themselves;
 * their click handlers set the state through SetChecked, so only this code decides what is
 * checked. The card-reading and VU download runs report back through the service methods here:
 * status line, output list, result panel, produced files, and Notify or Report, which use message
 * boxes when attended and standard error plus the log when unattended. Closing always goes through
 * ExitSequence, which refuses while a VU download runs and saves the options before the dialog
 * ends.
 */
#include "dialog/CGKDLDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <iostream>

#include "dialog/DialogUnits.h"
#include "files/CSystem.h"
#include "log/CWLog.h"
#include "files/ReportOpener.h"
#include "RunOutcome.h"
#include "runs/CardReadingRun.h"
#include "runs/ReaderPresence.h"
#include "runs/VuDownloadRun.h"
#include "results/RunSummary.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

// Picks the widget class BuildControls creates for a layout row; Result, Edit, Progress and List
// also fill the matching member pointers.
enum class Kind { DefaultButton, Button, Label, Legend, Result, CheckBox, Radio, AutoCheckBox, BaudRadio, Edit, Progress, List };

// One layout row: the control number (-1 keeps the widget out of controls_), the kind, the
// untranslated text (empty for none) and the rectangle in dialog units that PlaceFitted later
// turns into pixels.
struct ControlSpec {
    int id;
    Kind kind;
    const char* text;
    int x, y, w, h;
};

// The layout in dialog units, in tab order.
constexpr ControlSpec kLayout[] = {
    {kIdFinish, Kind::DefaultButton, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Beenden"), 415, 152, 93, 19},
    {kIdDownload, Kind::Button, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Fahrtenschreiber - Download"), 281, 152, 127, 19},
    {kIdSettings, Kind::Button, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Einstellungen"), 7, 153, 127, 18},
    {kIdCardReader, Kind::Button, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Fahrerkarte lesen"), 145, 153, 128, 18},
    {kIdTest22, Kind::Button, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Test 22"), 417, 135, 89, 14},
    {-1, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Was möchten Sie herunterladen?"), 17, 11, 106, 8},
    {kIdActivities, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Aktivitäten"), 16, 25, 51, 10},
    {kIdDay2, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "2"), 15, 41, 18, 10},
    {kIdDay8, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "8"), 33, 41, 18, 10},
    {kIdDay15, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "15"), 52, 41, 20, 10},
    {kIdDay29, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "29"), 75, 41, 20, 10},
    {kIdDay57, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "57"), 97, 41, 20, 10},
    {kIdDay92, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "92"), 119, 41, 20, 10},
    {kIdComplete, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Komplett"), 84, 26, 44, 10},
    {kIdDays, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Tage:"), 15, 56, 35, 10},
    {kIdDaysField, Kind::Edit, "", 54, 56, 21, 12},
    {kIdLastDownload, Kind::Radio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Letzter Download"), 84, 56, 59, 10},
    {kIdEvents, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Ereignisse und Fehler"), 15, 74, 84, 10},
    {kIdSpeed, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "24h Geschwindigkeiten"), 15, 87, 89, 10},
    {kIdTechnical, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Technische Daten"), 15, 100, 73, 10},
    {kIdCard, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Karte auslesen"), 15, 113, 62, 10},
    {kIdSlotLabel, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "(Steckplatz 1)"), 82, 114, 56, 10},
    {kIdSpecial, Kind::CheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Sonderdaten"), 15, 126, 57, 10},
    {kIdSpeed168, Kind::AutoCheckBox, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "mit 168h Geschwindigkeiten"), 31, 138, 104, 10},
    {kIdProgress, Kind::Progress, "", 145, 12, 261, 9},
    {kIdOutput, Kind::List, "", 145, 26, 261, 112},
    {kIdStatus, Kind::Label, "", 145, 140, 261, 9},
    {kIdResult, Kind::Result, "", 145, 96, 261, 42},
    {kIdCancel, Kind::Button, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Abbrechen"), 281, 152, 127, 19},
    {1070, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Baudrate (Bit/s):"), 417, 12, 88, 8},
    {1054, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 29, 15, 8},
    {1048, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 42, 15, 8},
    {1049, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 55, 15, 8},
    {1050, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 68, 15, 8},
    {1051, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 81, 15, 8},
    {1052, Kind::Label, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Statisch"), 418, 94, 15, 8},
    {kIdBaudAbove, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "> 115.200"), 456, 29, 50, 8},
    {kIdBaud115200, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "115.200"), 463, 42, 43, 8},
    {kIdBaud57600, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "57.600"), 467, 55, 39, 8},
    {kIdBaud38400, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "38.400"), 467, 68, 39, 8},
    {kIdBaud19200, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "19.200"), 467, 81, 39, 8},
    {kIdBaud9600, Kind::BaudRadio, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "9.600"), 471, 94, 35, 8},
    {kIdBaudLegend, Kind::Legend, QT_TRANSLATE_NOOP("corvane::app::CGKDLDlg", "Grün: erreichbar\nRot: nicht erreicht"), 417, 105, 89, 20},
};

// Lamp controls by lamp index; the 14400 lamp (index 5) has none.
constexpr int kLampIds[7] = {1054, 1048, 1049, 1050, 1051, 0, 1052};

// Each baud button with the rate its click hands to OnBaudClicked; "> 115.200" stands for 230400.
constexpr std::pair<int, int> kBaudButtons[] = {{kIdBaudAbove, 230400}, {kIdBaud115200, 115200},
                                                {kIdBaud57600, 57600},  {kIdBaud38400, 38400},
                                                {kIdBaud19200, 19200},  {kIdBaud9600, 9600}};

// A click on any of these records the button in selectedDayButton_ and then calls SelectDayRange.
constexpr int kDayButtons[] = {kIdComplete, kIdLastDownload, kIdDays, kIdDay2, kIdDay8,
                               kIdDay15,    kIdDay29,        kIdDay57, kIdDay92};

}  // namespace

// Example: a T: mask with kMaskDay15 makes ApplyCommandLine put "15" in the days field. "Komplett"
// gives "365", "Letzter Download" and any id not listed give "0".
const char* DayButtonText(int id) {
    switch (id) {
        case kIdComplete: return "365";
        case kIdLastDownload: return "0";
        case kIdDays: return "";
        case kIdDay2: return "2";
        case kIdDay8: return "8";
        case kIdDay15: return "15";
        case kIdDay29: return "29";
        case kIdDay57: return "57";
        case kIdDay92: return "92";
        default: return "0";
    }
}

// The widgets are created after setFont, so they inherit the dialog font; the download run keeps a
// reference to this dialog, so it must not outlive it.
CGKDLDlg::CGKDLDlg(platform::Clock& clock, engine::HandoffFunction handoff, QWidget* parent)
    : QDialog(parent), settings_(std::make_unique<CSettings>(this)), units_(DialogFont()) {
    lamps_.fill(false);  // all red
    vuRun_ = std::make_unique<VuDownloadRun>(*this, clock, std::move(handoff));
    setWindowTitle(QStringLiteral("Veyra-Corvane3"));
    setFont(DialogFont());
    BuildControls();
}

// Defined here rather than in the header because unique_ptr needs CSettings and VuDownloadRun to
// be complete types where it deletes them.
CGKDLDlg::~CGKDLDlg() = default;

void CGKDLDlg::BuildControls() {
    std::vector<Placement> placements;
    for (const auto& c : kLayout) {
        // Rows with an empty text get an empty QString instead of going through tr.
        const QString text = *c.text ? tr(c.text) : QString();
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::DefaultButton:
            case Kind::Button: {
                auto* b = new QPushButton(text, this);
                // Only "Beenden" is default and auto-default; with autoDefault off, Enter never
                // presses the other push buttons even when they have focus.
                b->setDefault(c.kind == Kind::DefaultButton);
                b->setAutoDefault(c.kind == Kind::DefaultButton);
                w = b;
                break;
            }
            case Kind::Label: w = new QLabel(text, this); break;
            case Kind::Result: {
                auto* b = new QTextBrowser(this);
                b->setOpenExternalLinks(true);  // the folder opens in the file manager
                b->document()->setDocumentMargin(2);
                w = result_ = b;
                break;
            }
            case Kind::Legend: {
                auto* l = new QLabel(text, this);
                l->setWordWrap(true);
                l->setAlignment(Qt::AlignRight | Qt::AlignTop);
                w = l;
                break;
            }
            // These two kinds ignore their own clicks; AutoCheckBox (the 168h box) toggles itself
            // as Qt normally does.
            case Kind::CheckBox: w = new ManualCheckBox(text, this); break;
            case Kind::Radio: w = new ManualRadioButton(text, this); break;
            case Kind::AutoCheckBox: w = new QCheckBox(text, this); break;
            case Kind::BaudRadio: {
                // Registering in baudGroup_ lets a click check this button and clear every other
                // baud button.
                auto* r = new GroupRadioButton(text, this, baudGroup_);
                r->setLayoutDirection(Qt::RightToLeft);  // text left of the button
                w = r;
                break;
            }
            case Kind::Edit: {
                auto* e = new QLineEdit(this);
                e->setAlignment(Qt::AlignRight);
                // Digits only, and empty text is allowed; the validator is parented to the field,
                // so it is deleted with it.
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
                w = daysField_ = e;
                break;
            }
            case Kind::Progress: {
                auto* p = new QProgressBar(this);
                p->setTextVisible(false);
                w = progress_ = p;
                break;
            }
            case Kind::List: {
                auto* l = new QTreeWidget(this);
                l->setColumnCount(1);
                l->setHeaderLabels({tr("Ausgabe")});
                l->setHeaderHidden(true);
                l->setRootIsDecorated(false);
                l->setSelectionMode(QAbstractItemView::SingleSelection);
                l->header()->setStretchLastSection(false);
                l->setColumnWidth(0, 370);
                // Long paths lose their beginning, never the file name; the tooltip has them whole.
                l->setTextElideMode(Qt::ElideLeft);
                OpenReportsOnDoubleClick(l);
                w = output_ = l;
                break;
            }
        }
        // Every row is placed, including the -1 rows; only numbered rows are named and reachable
        // through controls_.
        placements.push_back({w, QRect(c.x, c.y, c.w, c.h)});
        if (c.id != -1) {
            w->setObjectName(QString::number(c.id));
            controls_[c.id] = w;
        }
    }
    // int{kIdTest22} makes every element an int, which the braced list needs to deduce one element
    // type; the lamp labels stay hidden.
    for (int id : {int{kIdTest22}, 1054, 1048, 1049, 1050, 1051, 1052}) controls_[id]->hide();
    // Indexed by lamp index; the 0 entry for 14400 becomes nullptr, so users of lampControls_ must
    // skip it.
    for (std::size_t i = 0; i < 7; ++i) lampControls_[i] = kLampIds[i] ? controls_[kLampIds[i]] : nullptr;
    // Both casts hold because kLayout declares these rows as Kind::Label.
    slotLabel_ = static_cast<QLabel*>(controls_[kIdSlotLabel]);
    status_ = static_cast<QLabel*>(controls_[kIdStatus]);
    // "Abbrechen" shares the rectangle of the download button; SetRunning shows exactly one of the
    // two.
    controls_[kIdCancel]->hide();
    // Hidden until ShowResultPanel(true), which also shrinks the output list to make room.
    result_->hide();
    QFont bold = slotLabel_->font();
    bold.setWeight(QFont::ExtraBold);
    slotLabel_->setFont(bold);
    // What the baud buttons and their lamps say.
    const QString baudHelp = tr("Die Baudrate der Verbindung zur VU in Bit/s. Grün: die Raten bis zu der, die VU "
                                "und Kabel zuletzt erreicht haben; rot: schnellere, nicht erreichte Raten.");
    for (auto [id, rate] : kBaudButtons) controls_[id]->setToolTip(baudHelp);
    for (int id : {1070, int{kIdBaudLegend}}) controls_[id]->setToolTip(baudHelp);
    // Three columns: the options, the output list with its buttons, the baud rates.
    units_ = PlaceFitted(*this, QSize(520, 178), {143, 412}, placements);
    // "Fahrerkarte lesen" follows the readers that come and go.
    readerCheck_ = new QTimer(this);
    // Every 2000 ms the reader check runs again, so the card reader button follows readers plugged
    // in or removed.
    readerCheck_->setInterval(2000);
    connect(readerCheck_, &QTimer::timeout, this, &CGKDLDlg::UpdateCardReaderButton);
    // ApplyDefaults later enables the day buttons but not the days field or the 168h box; the 168h
    // box follows "Sonderdaten" through its click handler.
    for (int id : {kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92, kIdComplete, kIdDays, kIdDaysField,
                   kIdLastDownload, kIdSpeed168})
        controls_[id]->setEnabled(false);

    const auto onClick = [this](int id, auto handler) {
        connect(Button(id), &QAbstractButton::clicked, this, handler);
    };
    // The port is closed before accept; accept goes through ExitSequence, and during a download
    // "Beenden" is disabled by SetRunning.
    onClick(kIdFinish, [this] {
        vuRun_->ClosePort();
        accept();
    });
    onClick(kIdDownload, [this] { VuDownloadCommand(); });
    // The button disables itself so a second click cannot cancel twice; the run clears the running
    // state through SetRunning(false) when it stops.
    onClick(kIdCancel, [this] {
        vuRun_->Cancel();
        Button(kIdCancel)->setEnabled(false);
        ShowStatus(tr("Wird abgebrochen..."));
    });
    onClick(kIdCardReader, [this] { CardReadingRun(); });
    onClick(kIdSettings, [this] { settings_->exec(); });
    // The manual check boxes flip here because their nextCheckState does nothing; each lambda
    // captures its own id.
    for (int id : {kIdEvents, kIdSpeed, kIdTechnical, kIdCard}) onClick(id, [this, id] { SetChecked(id, !Checked(id)); });
    onClick(kIdActivities, [this] { OnActivities(); });
    // Toggling "Sonderdaten" also enables or disables the 168h box to match the new state.
    onClick(kIdSpecial, [this] {
        SetChecked(kIdSpecial, !Checked(kIdSpecial));
        Enable({kIdSpeed168}, Checked(kIdSpecial));
    });
    for (int id : kDayButtons)
        onClick(id, [this, id] {
            selectedDayButton_ = id;
            SelectDayRange();
        });
    // The init-capture copies rate because C++17 lambdas cannot capture a structured binding.
    for (auto [id, rate] : kBaudButtons) onClick(id, [this, rate = rate] { OnBaudClicked(rate); });
}

// Order matters: defaults first, then saved options override them, then the command line overrides
// both. The automatic start is posted with a zero timer, so it runs once the event loop is
// running, after the caller has acted on the return value. Only mode 2 returns true; mode 1 starts
// the card reading with the dialog visible.
bool CGKDLDlg::OnInitDialog() {
    runKind_ = 0;
    setWindowTitle(QStringLiteral("%1 [%2]").arg(QLatin1String(kProgramName), QString::fromStdString(ProductVersionText())));
    ShowBaudRate(460800);
    selectedDayButton_ = kIdDay2;
    SelectDayRange();
    progress_->setRange(0, 100);
    progress_->setValue(0);

    ApplyDefaults();
    LoadOptions();
    UpdateCardReaderButton();
    readerCheck_->start();
    if (!argumentText_.empty()) ApplyCommandLine();
    const bool hidden = command_.automaticMode == 2;
    if (command_.automaticMode == 1 || hidden) QTimer::singleShot(0, this, &CGKDLDlg::AutomaticStart);
    return hidden;
}

// Day 57 is preselected with "57" in a disabled days field.
void CGKDLDlg::ApplyDefaults() {
    CheckBaudButton(115200);
    for (int id : {kIdActivities, kIdEvents, kIdSpeed, kIdTechnical}) SetChecked(id, true);
    Enable({kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92, kIdComplete, kIdLastDownload, kIdDays}, true);
    SetChecked(kIdDay57, true);
    SetChecked(kIdDay2, false);
    daysField_->setText(QStringLiteral("57"));
    daysField_->setEnabled(false);
    controls_[kIdTest22]->hide();
}

// With a zero mask the saved or default check states stay as they are. Otherwise all options are
// cleared and rebuilt from the bits, and later bits overwrite the days field: mask 0x0111 checks
// Karte and Tage with daysText in the field, then "2" and puts "2" over it. kIdDay57 has no bit,
// so a nonzero mask always clears it.
void CGKDLDlg::ApplyCommandLine() {
    command_ = ParseCommandLine(argumentText_);
    const std::int32_t mask = command_.optionMask;
    if (mask != 0) {
        for (int id : {kIdActivities, kIdComplete, kIdLastDownload, kIdDays, kIdDay2, kIdDay8, kIdDay15, kIdDay29,
                       kIdDay57, kIdDay92, kIdSpeed, kIdTechnical, kIdEvents, kIdCard, kIdSpecial, kIdSpeed168})
            SetChecked(id, false);
        daysField_->clear();
        const std::pair<std::int32_t, int> checks[] = {{kMaskCard, kIdCard}, {kMaskActivities, kIdActivities},
                                                       {kMaskComplete, kIdComplete}, {kMaskLastDownload, kIdLastDownload}};
        for (auto [bit, id] : checks)
            if (mask & bit) SetChecked(id, true);
        // When no D: was given, daysText is empty and the field stays empty.
        if (mask & kMaskDays) {
            SetChecked(kIdDays, true);
            daysField_->setText(QString::fromStdString(command_.daysText));
        }
        const std::pair<std::int32_t, int> days[] = {{kMaskDay2, kIdDay2}, {kMaskDay8, kIdDay8}, {kMaskDay15, kIdDay15},
                                                     {kMaskDay29, kIdDay29}, {kMaskDay92, kIdDay92}};
        for (auto [bit, id] : days)
            if (mask & bit) {
                SetChecked(id, true);
                daysField_->setText(QString::fromUtf8(DayButtonText(id)));
            }
        const std::pair<std::int32_t, int> rest[] = {{kMaskEvents, kIdEvents}, {kMaskSpeed, kIdSpeed},
                                                     {kMaskTechnical, kIdTechnical}, {kMaskSpecial, kIdSpecial},
                                                     {kMaskSpeed168, kIdSpeed168}};
        for (auto [bit, id] : rest)
            if (mask & bit) SetChecked(id, true);
    }
    // Only Tage and the fixed day buttons count here, not Komplett or Letzter Download: mask
    // 0x0004 checks Komplett and then also "2" with field "2". Mask 0x0042 checks Aktivitäten and
    // 24h Geschwindigkeiten and falls back to "2" as well.
    bool anyDays = false;
    for (int id : {kIdDays, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92}) anyDays = anyDays || Checked(id);
    if (!anyDays) {
        SetChecked(kIdDay2, true);
        daysField_->setText(QStringLiteral("2"));
    }
}

void CGKDLDlg::AutomaticStart() {
    if (command_.automaticMode == 1) {
        CardReadingRun();
    } else if (command_.automaticMode == 2) {
        // The dialog is hidden before the download starts, so an unattended VU run shows no
        // window.
        hide();
        VuDownloadCommand();
    }
}

void CGKDLDlg::VuDownloadCommand() { vuRun_->Command(); }

// The flag spans the whole synchronous RunCardReading call, so RunActive reports a card run while
// it lasts.
void CGKDLDlg::CardReadingRun() {
    cardRunActive_ = true;
    const int code = RunCardReading(*this);
    cardRunActive_ = false;
    // In mode 1, kExitAllFiled ends through accept, saving the options and leaving the exit code
    // at -1; any other code ends through EndProgram with that code. Otherwise a hidden dialog is
    // shown again.
    if (command_.automaticMode == 1 && code == engine::kExitAllFiled) {
        accept();
    } else if (command_.automaticMode == 1) {
        EndProgram(code);
    } else if (!isVisible()) {
        show();
    }
}

void CGKDLDlg::UpdateCardReaderButton() {
    // A disabled download button means a run is on; the card reader button then keeps the state
    // the run gave it.
    if (!Button(kIdDownload)->isEnabled()) return;  // a run is on
    const QString missing = MissingCardReaderReason();
    // An empty reason means a reader is present, so the button is enabled with the normal tooltip;
    // otherwise the reason becomes the tooltip.
    Button(kIdCardReader)->setEnabled(missing.isEmpty());
    Button(kIdCardReader)->setToolTip(missing.isEmpty() ? tr("Liest die Karte im Kartenleser und speichert sie.") : missing);
}

bool CGKDLDlg::RunActive() const { return cardRunActive_ || vuRun_->Running(); }

void CGKDLDlg::accept() { ExitSequence(QDialog::Accepted); }

void CGKDLDlg::reject() {
    // Esc or the close button during a download: stop it only when the user
    // says so, then end once what came is filed.
    if (vuRun_->Running()) {
        // Unattended runs never end through Esc, and a second Esc after the user said yes asks
        // nothing again.
        if (Unattended() || closeAfterRun_) return;
        const auto answer = QMessageBox::question(
            this, QString::fromLatin1(kProgramName),
            tr("Ein Download läuft. Abbrechen und das Programm beenden, sobald das bisher Geladene gespeichert ist?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // The download is checked again because it may have ended while the question was open.
        if (answer != QMessageBox::Yes || !vuRun_->Running()) return;
        closeAfterRun_ = true;
        vuRun_->Cancel();
        Button(kIdCancel)->setEnabled(false);
        ShowStatus(tr("Wird abgebrochen..."));
        return;
    }
    ExitSequence(QDialog::Rejected);
}

// A running VU download blocks every ending that goes through here; the options are disabled
// before they are saved.
void CGKDLDlg::ExitSequence(int result) {
    // The dialog takes no input during a run; a run must never lose its dialog.
    if (vuRun_->Running()) return;
    SetOptionControlsEnabled(false);
    SaveOptions();
    QDialog::done(result);
}

void CGKDLDlg::SetRunning(bool on) {
    // The options and the run buttons have their own switches.
    Enable({kIdFinish}, !on);
    Button(kIdCancel)->setEnabled(on);
    Button(kIdCancel)->setVisible(on);
    Button(kIdDownload)->setVisible(!on);
    // With closeAfterRun_ set, the end is posted to the event loop so it runs after the caller
    // returns, rather than inside the run's own call.
    if (!on && closeAfterRun_) QTimer::singleShot(0, this, [this] { ExitSequence(QDialog::Rejected); });
}

void CGKDLDlg::ShowStatus(const QString& text) { status_->setText(text); }
QString CGKDLDlg::StatusText() const { return status_->text(); }

// Only the text goes to Report in automatic mode; the title is dropped.
void CGKDLDlg::Notify(const QString& title, const QString& text) {
    if (!Unattended()) {
        QMessageBox::information(this, title, text);
        return;
    }
    Report({text});
}

// A CWLog is created per call; each line goes to standard error prefixed with the program name and
// to the log ending in "\r\n".
void CGKDLDlg::Report(const std::vector<QString>& lines) {
    engine::CWLog log;
    for (const QString& line : lines) {
        std::cerr << kProgramName << ": " << line.toStdString() << "\n";
        log.Append(line.toStdString() + "\r\n");
    }
}

// An empty list leaves the panel as it was. Each container gets one line, with the signature text
// green when valid and red otherwise; the folder link is taken from the first container only.
void CGKDLDlg::ShowResult(const std::vector<std::filesystem::path>& containers) {
    if (containers.empty()) return;
    QString html;
    for (const auto& container : containers) {
        const RunSummary s = SummarizeContainer(container);
        const QString colour = s.valid ? QStringLiteral("#1a7f37") : QStringLiteral("#b42318");
        html += QStringLiteral("<b>%1</b>: %2; <span style=\"color:%3\">%4</span><br>")
                    .arg(s.subject.toHtmlEscaped(), s.period.toHtmlEscaped(), colour, s.signatures.toHtmlEscaped());
    }
    const QString folder = QString::fromStdString(containers.front().parent_path().string());
    // QUrl::fromLocalFile gives a file URL, which the browser opens externally because
    // BuildControls enabled setOpenExternalLinks.
    html += QStringLiteral("%1 <a href=\"%2\">%3</a>")
                .arg(tr("Ordner:"), QUrl::fromLocalFile(folder).toString(), folder.toHtmlEscaped());
    resultHtml_ = html;
    result_->setHtml(html);
    ShowResultPanel(true);
}

void CGKDLDlg::ShowFailure(const QString& reason) {
    // resultHtml_ is kept so ResultText can return it while the panel shows.
    resultHtml_ = QStringLiteral("<b style=\"color:#b42318\">%1</b><br>%2").arg(tr("Nicht gelungen:"), reason.toHtmlEscaped());
    result_->setHtml(resultHtml_);
    ShowResultPanel(true);
}

// Example: shown, the list spans y 26 to 94 (height 68), just above the panel at y 96 with height
// 42; hidden, the list takes the full 112 units.
void CGKDLDlg::ShowResultPanel(bool on) {
    // The panel takes the lower part of the list while it shows.
    const QRect list = units_.Rect(145, 26, 261, on ? 68 : 112);
    output_->setGeometry(list);
    result_->setVisible(on);
}

QString CGKDLDlg::ResultText() const { return result_->isHidden() ? QString() : resultHtml_; }

// Example: file "a.ddd" with mark "ok" prints "a.ddd\tok"; std::endl flushes, so a watching
// program sees each path as soon as it is filed.
void CGKDLDlg::ProducedFile(const std::filesystem::path& file, const std::string& mark) {
    if (!Unattended()) return;
    std::cout << file.string() << (mark.empty() ? "" : "\t") << mark << std::endl;
}

// This ends without ExitSequence, so the options are not saved and no running download is checked;
// ProgramExitCode then returns exitCode.
void CGKDLDlg::EndProgram(int exitCode) {
    programExitCode_ = exitCode;
    QDialog::done(QDialog::Accepted);
}

}  // namespace corvane::app
