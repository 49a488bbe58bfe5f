/*
 * Runs a VU download. Command checks the output folders, the port list and the serial port on the
 * user-interface thread, then starts one worker thread that runs Body. Body lets the engine fetch
 * the TREPs, converts the raw files it wrote, lists the produced files, collects the problems,
 * archives a complete download and cleans up. The engine calls back through the EngineHost and
 * LogSink overrides on the worker thread, and every dialog change from there goes through Post, so
 * the changes arrive on the user-interface thread in posting order. Everything the worker needs is
 * copied into members before the thread starts.
 */
#include "runs/VuDownloadRun.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <algorithm>
#include <iostream>

#include "CleanTempFolder.h"
#include "Engine.h"
#include "RunOutcome.h"
#include "dialog/CGKDLDlg.h"
#include "language/UiLanguage.h"
#include "files/CSystem.h"
#include "hook/ArchiveDownload.h"
#include "log/CWLog.h"
#include "log/LogLines.h"
#include "platform/paths/PathParts.h"
#include "platform/process/StopSignals.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

// Engine lines that contain none of these phrases are only logged and echoed; Deliver examines
// only lines that contain one of them.
constexpr std::string_view kWatched[] = {"set GEN2", "set GEN1", "found baudrate", "desired baudrate",
                                         "Verbindung herstellen", "fetch TREP", "Befehle sind ordnungsgemaess",
                                         "Container", "!! FEHLER !!", "done error", "Verbindung schliessen",
                                         "SendAndReceive", "##", "Drivercard not found!"};

bool Contains(std::string_view line, std::string_view phrase) { return line.find(phrase) != std::string_view::npos; }

}  // namespace

// Example: "found baudrate rate= 115200 parityMode=0" keeps " 115200 ", skips the leading space
// and reads 115200. A non-digit right after the spaces gives 0, not nullopt. Digits stop being
// read once the value reaches 100000000, so the cast to int cannot overflow.
std::optional<int> RateOfLine(std::string_view line) {
    const auto at = line.find("rate=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(at + 5);
    // Without "parityMode" the find gives npos and the whole rest is kept.
    rest = rest.substr(0, rest.find("parityMode"));
    std::size_t i = rest.find_first_not_of(' ');
    long long n = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && n < 100000000; ++i) n = n * 10 + (rest[i] - '0');
    return static_cast<int>(n);
}

VuDownloadRun::VuDownloadRun(CGKDLDlg& dialog, platform::Clock& clock, engine::HandoffFunction handoff)
    : dialog_(dialog), clock_(clock), handoff_(std::move(handoff)) {}

// The worker captures this, so the destructor waits for it to finish before the members go away.
VuDownloadRun::~VuDownloadRun() {
    if (worker_.joinable()) worker_.join();
}

template <typename Fn>
void VuDownloadRun::Post(Fn fn) {
    // A queued call runs later on the thread of the dialog, so the worker never touches the
    // widgets directly.
    QMetaObject::invokeMethod(&dialog_, std::move(fn), Qt::QueuedConnection);
}

void VuDownloadRun::PostLine(QString line) {
    Post([d = &dialog_, line = std::move(line)] { d->AppendOutputLine(line); });
}

// Returns true only when both the output folder and its "EU" subfolder pass the write test, where
// a result above 0 counts as a pass.
bool VuDownloadRun::FoldersWritable() {
    const std::string out = dialog_.Settings().OutputFolder();
    std::string message;
    int result = FolderWriteTest(platform::WithTrailingSlash(out), message);
    // Without an output folder there is no "EU" folder to test (it would be
    // one in the working folder).
    if (result > 0) result = FolderWriteTest(out + "EU/", message);
    if (result > 0) return true;
    std::vector<QString> lines;
    // The test's message may span several CRLF-separated lines; each becomes its own output line,
    // followed by a blank line and the advice.
    for (const auto& piece : SplitText(message, "\r\n")) lines.push_back(QString::fromStdString(piece));
    lines.push_back(QStringLiteral(" "));
    lines.push_back(QCoreApplication::translate("VuDownloadRun", "Bitte die Schreibrechte des Ausgabe-Verzeichnisses prüfen"));
    lines.push_back(QCoreApplication::translate("VuDownloadRun", "oder in den Einstellungen ein anderes wählen."));
    dialog_.InsertOutputLinesAtTop(lines);
    // When unattended, the same lines also go to Report, because no one sees the window.
    if (dialog_.Unattended()) dialog_.Report(lines);
    return false;
}

bool VuDownloadRun::PortOpened() {
    const std::string device = engine::PosixSerialPort::DevicePath(choice_.port);
    // The port is always opened at 9600 baud without parity. On failure the device path and the
    // error text, in the engine's language, are shown.
    if (port_.Open(device, 9600, engine::Parity::None) == engine::kOpenOk) return true;
    const QString reason = QString::fromStdString(engine::PortOpenErrorText(port_.LastError(), EngineLanguage()));
    const std::vector<QString> lines = {
        QCoreApplication::translate("VuDownloadRun", "Der COM-Port %1 kann nicht geöffnet werden:").arg(QString::fromStdString(device)), reason};
    for (const auto& line : lines) dialog_.AppendOutputLine(line);
    if (dialog_.Unattended()) dialog_.Report(lines);
    return false;
}

// Re-enables the controls that Command disabled, so a refused run leaves the window usable.
void VuDownloadRun::Refuse(int code) {
    dialog_.SetRunButtonsEnabled(true);
    dialog_.SetOptionControlsEnabled(true);
    if (dialog_.Unattended()) dialog_.EndProgram(code);
}

void VuDownloadRun::Command() {
    // A second click while a worker runs is ignored; running_ is cleared only by the worker
    // itself.
    if (running_) return;
    dialog_.SetRunKind(2);
    if (!FoldersWritable()) {
        if (dialog_.Unattended()) dialog_.EndProgram(engine::kExitFilesNotWritten);
        return;
    }
    // Any port still open from an earlier run is closed before PortOpened opens it again.
    port_.Close();
    dialog_.SetRunButtonsEnabled(false);
    dialog_.ClearOutput();

    CSettings& settings = dialog_.Settings();
    // An empty list triggers one rescan; only a list still empty after that refuses the run.
    if (settings.PortList().empty()) settings.LoadSettings(true);
    const auto caption = QString::fromLatin1(CGKDLDlg::kProgramName);
    if (settings.PortList().empty()) {
        dialog_.Notify(caption, QCoreApplication::translate("VuDownloadRun", "Kein COM-Port zur VU gefunden: bitte das Download-Kabel anstecken und in den Einstellungen \"COM-Port suchen\" wählen."));
        Refuse(engine::kExitNoPort);
        return;
    }
    // With exactly one port the choice is unambiguous. With several, the settings dialog is opened
    // modally so the user can pick one before ReadChoice.
    automaticClose_ = settings.PortList().size() == 1;
    if (!automaticClose_) {
        dialog_.SetRunButtonsEnabled(true);
        dialog_.Notify(caption, QCoreApplication::translate("VuDownloadRun", "Mehrere COM-Ports gefunden: bitte nur das Download-Kabel zur VU anstecken oder in den Einstellungen den Port wählen."));
        // Nobody is there to choose one.
        if (dialog_.Unattended()) return Refuse(engine::kExitNoPort);
        settings.exec();
    }

    rawFiles_.clear();
    dialog_.SetOptionControlsEnabled(false);
    // The choice is read once here and copied, because the worker reads choice_ without any lock.
    choice_ = dialog_.ReadChoice();
    if (!PortOpened()) return Refuse(engine::kExitPortNotOpened);
    tempFolder_ = settings.TempFolder();
    outputFolder_ = settings.OutputFolder();
    // Only an automatic download (mode 2) with a single port ends the program after the run.
    endProgram_ = dialog_.Command().automaticMode == 2 && automaticClose_;
    // Assigning to a std::thread that is still joinable would call std::terminate, so an earlier
    // finished worker is joined first.
    if (worker_.joinable()) worker_.join();
    // These are reset before the thread starts, so the worker sees fresh values from its first
    // line.
    running_ = true;
    cancel_ = false;
    shownTrep_ = -1;
    dialog_.SetRunning(true);
    worker_ = std::thread([this] {
        const int code = Body();
        // running_ is cleared before the posts, so a new Command can start as soon as the
        // user-interface thread handles them.
        running_ = false;
        // A signal ends the program whatever the mode; the program's own
        // "Abbrechen" only ends the run.
        if (endProgram_ || platform::StopRequested()) {
            Post([d = &dialog_, code] { d->EndProgram(code); });
            return;
        }
        Post([d = &dialog_] {
            d->SetRunning(false);
            d->SetRunButtonsEnabled(true);
        });
    });
}

int VuDownloadRun::Body() {
    rawFiles_.clear();
    // The chosen rate is copied before the engine runs and shown again after loadTreps, when the
    // log lines may have changed the baud display.
    const int chosenBaud = choice_.baud;
    engine::Engine engine(port_, clock_, *this, *this);
    const int result = engine.loadTreps();
    ShowBaudRate(chosenBaud);

    // Only raw files that the engine marks as written and that were also announced by a "##" log
    // line during this run are converted.
    std::vector<std::filesystem::path> written;
    for (const auto& raw : engine.RawFiles())
        if (raw.written && std::find(rawFiles_.begin(), rawFiles_.end(), raw.path) != rawFiles_.end())
            written.push_back(raw.path);
    const auto files = engine::ConvertRawFiles(written, handoff_);
    // Each produced file gets an output line, with the missing blocks named in the user's
    // language, and a ProducedFile call whose mark names them in English for standard output.
    const auto fileLine = [&](const std::filesystem::path& file, const std::filesystem::path& raw) {
        if (file.empty()) return;
        QString line = QString::fromStdString(file.string());
        std::string mark;
        if (const auto missing = engine::MissingBlocks(engine, raw)) {
            line += QCoreApplication::translate("VuDownloadRun", "  (unvollständig, es fehlen: %1)")
                        .arg(QString::fromStdString(engine::BlockNames(missing, EngineLanguage())));
            mark = "incomplete: missing " + engine::BlockNames(missing, engine::Language::English);
        }
        PostLine(line);
        Post([d = &dialog_, file, mark] { d->ProducedFile(file, mark); });
    };
    PostLine(QCoreApplication::translate("VuDownloadRun", "Dateien:"));
    // All containers are listed first, then all "ddd" files.
    for (const auto& f : files.files) fileLine(f.dlc, f.raw);
    for (const auto& f : files.files) fileLine(f.ddd, f.raw);

    const int code = engine::RunExitCode(engine, result, files);
    std::vector<QString> problems;
    for (const auto& error : files.errors) problems.push_back(QString::fromStdString(error));
    std::uint32_t missing = 0;
    // The missing-block masks of all raw files are ORed, so each missing block is named once.
    for (const auto& raw : engine.RawFiles()) missing |= raw.missing;
    if (code == engine::kExitInterrupted) problems.push_back(QCoreApplication::translate("VuDownloadRun", "Abgebrochen."));
    if (engine.WriteFailed()) problems.push_back(QCoreApplication::translate("VuDownloadRun", "Der Download konnte nicht geschrieben werden: bitte Platz schaffen oder die Schreibrechte des Ausgabe-Verzeichnisses prüfen."));
    // A silent VU gets only its own message; the "not loaded" list is added only when the VU
    // answered.
    if (code == engine::kExitVuSilent) problems.push_back(QCoreApplication::translate("VuDownloadRun", "Keine Antwort vom Fahrtenschreiber: Zündung an? Kabel gesteckt? Unternehmenskarte gesteckt?"));
    else if (missing)
        problems.push_back(QCoreApplication::translate("VuDownloadRun", "Nicht geladen: %1")
                               .arg(QString::fromStdString(engine::BlockNames(missing, EngineLanguage()))));
    // Only a fully filed download is archived.
    if (code == engine::kExitAllFiled)  // into the depot archive; a failure is one of the problems
        if (const auto archived = archive::ArchiveDownload(archive::DownloadFilesOf(files.files)); !archived.ok)
            problems.push_back(QString::fromStdString(archived.text));
    for (const auto& p : problems) PostLine(p);
    // The result panel: what the containers hold (the vehicle's, then the
    // card's: in the order filed), or why nothing came.
    std::vector<std::filesystem::path> containers;
    for (const auto& f : files.files)
        if (!f.dlc.empty()) containers.push_back(f.dlc);
    // Container names that do not start with "C_" move to the front, and each group keeps its
    // filed order. Example: [C_a.dlc, V_b.dlc] becomes [V_b.dlc, C_a.dlc].
    std::stable_partition(containers.begin(), containers.end(),
                          [](const auto& p) { return p.filename().string().rfind("C_", 0) != 0; });
    // The result panel shows the containers whenever there are any; the failure text appears only
    // when nothing was produced.
    if (!containers.empty())
        Post([d = &dialog_, containers] { d->ShowResult(containers); });
    else if (!problems.empty())
        Post([d = &dialog_, problems] { d->ShowFailure(QStringList(problems.begin(), problems.end()).join(QLatin1Char(' '))); });
    // Problems go to Report when unattended and to a warning box otherwise, decided on the
    // user-interface thread.
    if (!problems.empty())
        Post([d = &dialog_, problems] {
            if (d->Unattended())
                d->Report(problems);
            else
                QMessageBox::warning(d, QString::fromLatin1(CGKDLDlg::kProgramName),
                                     QStringList(problems.begin(), problems.end()).join(QLatin1Char('\n')));
        });

    Post([d = &dialog_] {
        d->SetProgressToEnd();
        d->SetOptionControlsEnabled(true);
        d->ShowStatus(QString());
    });
    // Cleanup runs on the worker after all posts are queued, and it runs on every path, including
    // cancellation.
    engine::CleanTempFolder(tempFolder_);
    rawFiles_.clear();
    port_.Close();
    return code;
}

void VuDownloadRun::ShowBaudRate(int baud) {
    Post([d = &dialog_, baud] { d->ShowBaudRate(baud); });
}

void VuDownloadRun::ShowProgress(const engine::Progress& p) {
    // Phase and TREP only: the line changes a few times per TREP, not per frame.
    if (p.phase == shownPhase_ && p.trep == shownTrep_) return;
    shownPhase_ = p.phase;
    shownTrep_ = p.trep;
    // The array is indexed by the Phase value, so its order must follow the enum; the strings are
    // only marked here and translated at the lookup below.
    static constexpr const char* kPhases[] = {
        QT_TRANSLATE_NOOP("VuDownloadRun", "VU wird gesucht"), QT_TRANSLATE_NOOP("VuDownloadRun", "Verbindung wird hergestellt"),
        QT_TRANSLATE_NOOP("VuDownloadRun", "Daten werden geladen"),
        QT_TRANSLATE_NOOP("VuDownloadRun", "Verbindung wird geschlossen"),
        QT_TRANSLATE_NOOP("VuDownloadRun", "Dateien werden geschrieben")};
    QString text = QCoreApplication::translate("VuDownloadRun", kPhases[static_cast<int>(p.phase)]);
    // A TREP of 0 adds nothing, and the filing phase never shows a TREP.
    if (p.trep && p.phase != engine::Progress::Phase::Filing) text += QStringLiteral(" (TREP %1)").arg(p.trep);
    Post([d = &dialog_, text] { d->ShowStatus(text); });
}

// Polled by the engine: "Abbrechen" or a stop signal both end the session.
bool VuDownloadRun::StopRequested() { return cancel_ || platform::StopRequested(); }

void VuDownloadRun::Deliver(std::string_view line) {
    // With -v every line goes to standard error, with a newline added when the line lacks one.
    if (dialog_.Verbose()) std::cerr << line << (line.ends_with('\n') ? "" : "\n");
    engine::CWLog().Append(line);
    bool watched = false;
    for (auto phrase : kWatched) watched = watched || Contains(line, phrase);
    if (!watched) return;
    // Any watched line that contains "rate=" updates the baud button, not only the baudrate lines.
    if (const auto rate = RateOfLine(line)) Post([d = &dialog_, r = *rate] { d->SetBaudButton(r); });
    // The branches are exclusive in this order. Each "SendAndReceive" line moves the progress bar
    // by one step, and a "##" line names a raw file, which is collected in rawFiles_ on the worker
    // thread for Body's filter.
    if (Contains(line, "SendAndReceive")) {
        Post([d = &dialog_] { d->AdvanceProgress(1); });
    } else if (Contains(line, "##")) {
        if (auto raw = engine::RawFileOfLine(line)) rawFiles_.emplace_back(*raw);
    } else if (Contains(line, "Drivercard not found!")) {
        const QString stars = QStringLiteral("**********************************************");
        for (const QString& l : {stars, QCoreApplication::translate("VuDownloadRun", "Die Fahrerkarte konnte nicht gelesen werden."),
                                 QCoreApplication::translate("VuDownloadRun", "Befindet sich die Fahrerkarte im Steckplatz 1?"), stars})
            PostLine(l);
    }
}

}  // namespace corvane::app
