#include "runs/VuDownloadRun.h"

#include <QMessageBox>
#include <iostream>

#include "CleanTempFolder.h"
#include "Engine.h"
#include "dialog/CGKDLDlg.h"
#include "files/CSystem.h"
#include "log/CWLog.h"
#include "log/LogLines.h"
#include "platform/paths/PathParts.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

constexpr std::string_view kWatched[] = {"set GEN2", "set GEN1", "found baudrate", "desired baudrate",
                                         "Verbindung herstellen", "fetch TREP", "Befehle sind ordnungsgemaess",
                                         "Container", "!! FEHLER !!", "done error", "Verbindung schliessen",
                                         "SendAndReceive", "##", "Drivercard not found!"};

bool Contains(std::string_view line, std::string_view phrase) { return line.find(phrase) != std::string_view::npos; }

}  // namespace

std::optional<int> RateOfLine(std::string_view line) {
    const auto at = line.find("rate=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(at + 5);
    rest = rest.substr(0, rest.find("parityMode"));
    std::size_t i = rest.find_first_not_of(' ');
    long long n = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && n < 100000000; ++i) n = n * 10 + (rest[i] - '0');
    return static_cast<int>(n);
}

VuDownloadRun::VuDownloadRun(CGKDLDlg& dialog, platform::Clock& clock, engine::HandoffFunction handoff)
    : dialog_(dialog), clock_(clock), handoff_(std::move(handoff)) {}

VuDownloadRun::~VuDownloadRun() {
    if (worker_.joinable()) worker_.join();
}

template <typename Fn>
void VuDownloadRun::Post(Fn fn) {
    QMetaObject::invokeMethod(&dialog_, std::move(fn), Qt::QueuedConnection);
}

void VuDownloadRun::PostLine(QString line) {
    Post([d = &dialog_, line = std::move(line)] { d->AppendOutputLine(line); });
}

bool VuDownloadRun::FoldersWritable() {
    const std::string out = dialog_.Settings().OutputFolder();
    std::string message;
    int result = FolderWriteTest(platform::WithTrailingSlash(out), message);
    // Without an output folder there is no "EU" folder to test (it would be
    // one in the working folder).
    if (result > 0) result = FolderWriteTest(out + "EU/", message);
    if (result > 0) return true;
    std::vector<QString> lines;
    for (const auto& piece : SplitText(message, "\r\n")) lines.push_back(QString::fromStdString(piece));
    lines.push_back(QStringLiteral(" "));
    lines.push_back(QStringLiteral("Bitte beachten Sie die Windows-"));
    lines.push_back(QStringLiteral("oder Netzwerkeinstellungen."));
    dialog_.InsertOutputLinesAtTop(lines);
    return false;
}

void VuDownloadRun::Command() {
    if (running_) return;
    dialog_.SetRunKind(2);
    if (!FoldersWritable()) return;
    port_.Close();
    dialog_.SetRunButtonsEnabled(false);
    dialog_.ClearOutput();

    CSettings& settings = dialog_.Settings();
    if (settings.PortList().empty()) settings.LoadSettings(true);
    const auto caption = QString::fromLatin1(CGKDLDlg::kProgramName);
    if (settings.PortList().empty()) {
        QMessageBox::information(&dialog_, caption, QStringLiteral("Message  Comport nicht da"));
        dialog_.SetRunButtonsEnabled(true);
        return;
    }
    automaticClose_ = settings.PortList().size() == 1;
    if (!automaticClose_) {
        dialog_.SetRunButtonsEnabled(true);
        QMessageBox::information(&dialog_, caption, QStringLiteral("Message  Comport nicht eindeutig"));
        settings.exec();
    }

    rawFiles_.clear();
    dialog_.SetOptionControlsEnabled(false);
    choice_ = dialog_.ReadChoice();
    tempFolder_ = settings.TempFolder();
    outputFolder_ = settings.OutputFolder();
    endProgram_ = dialog_.Command().automaticMode == 2 && automaticClose_;
    if (worker_.joinable()) worker_.join();
    running_ = true;
    worker_ = std::thread([this] {
        Post([d = &dialog_] { d->setEnabled(false); });
        Body();
        running_ = false;
        if (endProgram_) {
            Post([d = &dialog_] { d->EndProgram(0); });
            return;
        }
        Post([d = &dialog_] {
            d->setEnabled(true);
            d->SetRunButtonsEnabled(true);
        });
    });
}

void VuDownloadRun::Body() {
    rawFiles_.clear();
    const int chosenBaud = choice_.baud;
    {
        engine::Engine engine(port_, clock_, *this, *this);
        engine.loadTreps();
    }
    ShowBaudRate(chosenBaud);

    const auto files = engine::ConvertRawFiles(rawFiles_, handoff_);
    PostLine(QStringLiteral("Dateien:"));
    for (const auto& p : files.dlc) PostLine(QString::fromStdString(p.string()));
    for (const auto& p : files.ddd) PostLine(QString::fromStdString(p.string()));

    Post([d = &dialog_] {
        d->SetProgressToEnd();
        d->SetOptionControlsEnabled(true);
    });
    engine::CleanTempFolder(tempFolder_);
    rawFiles_.clear();
    port_.Close();
}

void VuDownloadRun::ShowBaudRate(int baud) {
    Post([d = &dialog_, baud] { d->ShowBaudRate(baud); });
}

void VuDownloadRun::Deliver(std::string_view line) {
    std::cerr << line << (line.ends_with('\n') ? "" : "\n");
    engine::CWLog().Append(line);
    bool watched = false;
    for (auto phrase : kWatched) watched = watched || Contains(line, phrase);
    if (!watched) return;
    if (const auto rate = RateOfLine(line)) Post([d = &dialog_, r = *rate] { d->SetBaudButton(r); });
    if (Contains(line, "SendAndReceive")) {
        Post([d = &dialog_] { d->AdvanceProgress(1); });
    } else if (Contains(line, "##")) {
        if (auto raw = engine::RawFileOfLine(line)) rawFiles_.emplace_back(*raw);
    } else if (Contains(line, "Drivercard not found!")) {
        const QString stars = QStringLiteral("**********************************************");
        for (const QString& l : {stars, QStringLiteral("Die Fahrerkarte konnte nicht gelesen werden."),
                                 QStringLiteral("Befindet sich die Fahrerkarte im Steckplatz 1?"), stars})
            PostLine(l);
    }
}

}  // namespace corvane::app
