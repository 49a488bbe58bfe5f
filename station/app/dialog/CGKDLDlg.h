#pragma once
// The main dialog: the download options, the baud lamps, progress and the
// output list, the buttons that start the runs. It opens with fixed
// defaults, replaces them by the saved options, then applies the command
// line and, in automatic mode, starts a run.
#include <QDialog>
#include <QFont>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConvertRawFiles.h"
#include "EngineHost.h"
#include "commandline/CommandLine.h"
#include "dialog/Buttons.h"
#include "dialog/DialogUnits.h"
#include "dialog/Lamps.h"
#include "platform/clock/Clock.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class QTreeWidget;

namespace corvane::app {

class CSettings;
class VuDownloadRun;

// Control numbers of the main dialog (also the widgets' object names).
enum ControlId : int {
    kIdFinish = 1, kIdDownload = 1000, kIdSettings = 1009, kIdCardReader = 1011, kIdTest22 = 1010,
    kIdActivities = 1014, kIdEvents = 1015, kIdSpeed = 1016, kIdTechnical = 1017, kIdCard = 1018,
    kIdSpecial = 1019, kIdSpeed168 = 1069, kIdSlotLabel = 1071,
    kIdComplete = 1032, kIdLastDownload = 1033, kIdDays = 1034, kIdDaysField = 1036,
    kIdDay2 = 1035, kIdDay8 = 1037, kIdDay15 = 1038, kIdDay29 = 1039, kIdDay57 = 1040, kIdDay92 = 1041,
    kIdProgress = 1028, kIdOutput = 1029, kIdCancel = 2, kIdStatus = 1072,
    kIdBaudAbove = 1060, kIdBaud115200 = 1061, kIdBaud57600 = 1062, kIdBaud38400 = 1063, kIdBaud19200 = 1064,
    kIdBaud9600 = 1065, kIdBaudLegend = 1073, kIdResult = 1074,
};

class CGKDLDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kProgramName = "CorvaneStation";

    // `clock` paces the engine; `handoff` converts the raw download files.
    CGKDLDlg(platform::Clock& clock, engine::HandoffFunction handoff, QWidget* parent = nullptr);
    ~CGKDLDlg() override;

    void SetArgumentText(std::string text) { argumentText_ = std::move(text); }
    // The engine's protocol lines go to standard error as well as to the log.
    void SetVerbose(bool on) { verbose_ = on; }
    bool Verbose() const { return verbose_; }
    // Opening steps up to the command line; the automatic start follows
    // from the event loop. Returns whether the dialog is to stay hidden.
    bool OnInitDialog();
    // Exit code of an automatic run that ended the program; -1 otherwise.
    int ProgramExitCode() const { return programExitCode_; }

    // Handlers of the run buttons.
    void VuDownloadCommand();
    void CardReadingRun();

    // Services of the runs.
    engine::DownloadChoice ReadChoice() const;
    void AppendOutputLine(const QString& text);
    void InsertOutputLinesAtTop(const std::vector<QString>& lines);
    void ClearOutput();
    QStringList OutputLines() const;
    void AdvanceProgress(int step);
    void SetProgressToEnd();
    void SetBaudButton(int rate);
    void ShowBaudRate(int rate);
    void SetOptionControlsEnabled(bool on);
    void SetRunButtonsEnabled(bool on);
    void EndProgram(int exitCode);
    // While a VU download runs "Abbrechen" stands in for the download button
    // and "Beenden" is off.
    void SetRunning(bool on);
    // The status line under the output list.
    void ShowStatus(const QString& text);
    QString StatusText() const;

    // Automatic mode (/W:): no one is there to click a message box.
    bool Unattended() const { return command_.automaticMode == 1 || command_.automaticMode == 2; }
    // A message box; in automatic mode its text goes to standard error and
    // the log instead, and nothing waits.
    void Notify(const QString& title, const QString& text);
    // Lines for whoever watches an automatic run: standard error and the log.
    void Report(const std::vector<QString>& lines);
    // The result panel: what each container holds (vehicle or card holder,
    // days, signatures) and their folder as a link; or why the run failed.
    void ShowResult(const std::vector<std::filesystem::path>& containers);
    void ShowFailure(const QString& reason);
    void ShowResultPanel(bool on);
    // The panel's text; empty while it is hidden.
    QString ResultText() const;
    // A file a run filed; in automatic mode its path goes to standard output,
    // followed by a tab and `mark` when there is one.
    void ProducedFile(const std::filesystem::path& file, const std::string& mark = {});
    void LoadOptions();
    void SaveOptions();

    CSettings& Settings() { return *settings_; }
    const CommandLine& Command() const { return command_; }
    int RunKind() const { return runKind_; }
    void SetRunKind(int kind) { runKind_ = kind; }
    const LampState& Lamps() const { return lamps_; }
    // The dialog units of the layout, widened so that every text fits.
    const DialogUnits& Units() const { return units_; }
    bool RunActive() const;

public slots:
    void accept() override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void ApplyDefaults();
    void ApplyCommandLine();
    void AutomaticStart();
    void UpdateCardReaderButton();
    void ExitSequence(int result);
    void OnActivities();
    void ActivityRule(bool checked);
    void SelectDayRange();
    void OnBaudClicked(int rate);
    void SetLamps(int rate);
    void CheckBaudButton(int rate);
    int CheckedBaudRate() const;
    void CheckOnly(std::initializer_list<int> ids);
    QAbstractButton* Button(int id) const;
    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    void Enable(std::initializer_list<int> ids, bool on);

    std::unique_ptr<CSettings> settings_;
    std::unique_ptr<VuDownloadRun> vuRun_;
    std::map<int, QWidget*> controls_;
    std::vector<GroupRadioButton*> baudGroup_;
    QLineEdit* daysField_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTreeWidget* output_ = nullptr;
    QLabel* status_ = nullptr;
    QTextBrowser* result_ = nullptr;
    QString resultHtml_;
    QLabel* slotLabel_ = nullptr;
    QTimer* readerCheck_ = nullptr;
    DialogUnits units_;
    std::array<QWidget*, 7> lampControls_{};  // 14400 has no control
    LampState lamps_{};
    int selectedDayButton_ = 0;
    int runKind_ = 0;
    bool cardRunActive_ = false;
    int programExitCode_ = -1;
    bool verbose_ = false;
    bool closeAfterRun_ = false;  // Esc during a download: end once it is done
    std::string argumentText_;
    CommandLine command_;
};

// The days-field text each day-range button puts in (none for "Tage:").
const char* DayButtonText(int id);

}  // namespace corvane::app
