/*
 * Handles the program start. AnswerWithoutWindow answers --help and --version and decides what
 * happens without a display. ArgumentText and VerboseRequested split the arguments into the
 * command text and the -v switch. RunApplication claims a single instance, builds the dialog and
 * connects its end and the stop signals to the application's exit code, then runs the event loop.
 */
#include "start/CGKDLApp.h"

#include <QApplication>
#include <QSocketNotifier>
#include <unistd.h>
#include <cstdlib>
#include <iostream>

#include "RunOutcome.h"
#include "commandline/CommandLine.h"
#include "dialog/CGKDLDlg.h"
#include "files/CSystem.h"
#include "language/UiLanguage.h"
#include "platform/clock/ScaledClock.h"
#include "platform/process/StopSignals.h"
#include "start/SingleInstance.h"

namespace corvane::app {

namespace {

bool IsVerboseSwitch(std::string_view arg) { return arg == "-v" || arg == "--verbose"; }

}  // namespace

// Example: arguments "/W:2 -v /T:4" give "/W:2 /T:4"; the verbose switches are dropped wherever
// they appear.
std::string ArgumentText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (IsVerboseSwitch(argv[i])) continue;
        if (!text.empty()) text += ' ';
        text += argv[i];
    }
    return text;
}

bool VerboseRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (IsVerboseSwitch(argv[i])) return true;
    return false;
}

namespace {

constexpr const char* kUsage = R"(usage: CorvaneStation [/W:1|/W:2] [/T:MASK] [/D:DAYS] [/F:TARGET] [-v]
       CorvaneStation --help | --version

Downloads vehicle units (VU) over a serial cable and reads driver cards.
Without switches it opens its window.

  /W:2      download the VU at start, without a window, and end with the
            exit code below (unattended)
  /W:1      read the driver card at start
  /T:MASK   options (sum of): 1 driver card, 2 activities, 4 complete,
            8 since the last download, 16 the days of /D:, 32 events and
            faults, 64 24h speed, 128 technical data, 256/512/1024/2048/4096
            the last 2/8/15/29/92 days, 8192 special data, 16384 with 168h speed
  /D:DAYS   the number of days for /T:16
  /F:TARGET target file of the card reading run (/W:1)

Exit codes of /W:1 and /W:2:
  0   every requested block fetched and filed
  1   some blocks failed; the rest is filed
  2   the port could not be opened
  3   no port found, or several and none chosen
  4   the VU did not answer: nothing was fetched
  5   files could not be written
  6   the card could not be read, or only in part (/W:1; files of a
      partial read are named "..._incomplete")
  7   another CorvaneStation runs: nothing was done (/W:1, /W:2)
  130 interrupted (SIGINT, SIGTERM, SIGHUP); complete parts are filed

/W:1 and /W:2 print the path of each file they filed on standard output
(a tab and "incomplete: missing ..." follow when blocks are missing);
messages go to standard error and the log. -v also copies the download's
protocol lines to standard error.
)";

// A variable counts only when it is set and not empty; QT_QPA_PLATFORM counts because it names the
// platform Qt should use.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    // Help and version are answered before the display check, so they work on a console as well.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << CGKDLDlg::kProgramName << " " << ProductVersionText() << "\n";
            return 0;
        }
    }
    // nullopt means that the caller goes on and starts the application.
    if (HasDisplay()) return std::nullopt;
    // With a /W: mode but no display, Qt's offscreen platform is chosen so the run can still go
    // ahead.
    if (ParseCommandLine(ArgumentText(argc, argv)).automaticMode != 0) {
        // Nobody looks at the window of an unattended run anyway.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return std::nullopt;
    }
    // Without a display and without an automatic mode the program ends with exit code 1.
    std::cerr << "CorvaneStation: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it in a desktop "
                 "session, or use /W:2 for an unattended download (--help)\n";
    return 1;
}

int RunApplication(const std::string& argumentText, engine::HandoffFunction handoff, bool verbose) {
    // The translation is installed before any translated text, including the message for a second
    // instance.
    InstallTranslation(ChosenLanguage());
    SingleInstance instance(QString::fromLatin1(CGKDLDlg::kProgramName));
    CGKDLDlg* shown = nullptr;
    // When this callback runs, it brings the dialog to the front. shown is null before the dialog
    // exists and after exec returns, so a call at those times does nothing.
    if (!instance.Claim([&shown] {
            if (!shown) return;
            shown->showNormal();
            shown->raise();
            shown->activateWindow();
        })) {
        // A window asked for is shown by the running copy; an unattended run
        // would share the port and the files with it, so it must not start.
        if (ParseCommandLine(argumentText).automaticMode == 0) return 0;
        std::cerr << CGKDLDlg::kProgramName << ": "
                  << QCoreApplication::translate("CGKDLApp",
                                                 "Eine andere CorvaneStation läuft bereits; der Auftrag wurde nicht "
                                                 "ausgeführt. Bitte warten, bis sie beendet ist, und erneut starten.")
                         .toStdString()
                  << "\n";
        return kExitAnotherStation;
    }

    // A hidden dialog in automatic mode is no reason to end when a message box closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // The clock is chosen from the environment and outlives the dialog, which holds a reference to
    // it.
    const auto clock = platform::ClockFromEnvironment();
    CGKDLDlg dialog(*clock, std::move(handoff));
    shown = &dialog;
    dialog.SetArgumentText(argumentText);
    dialog.SetVerbose(verbose);
    QObject::connect(&dialog, &QDialog::finished, qApp, [&dialog] {
        // A negative exit code of the dialog becomes 0.
        QCoreApplication::exit(dialog.ProgramExitCode() < 0 ? 0 : dialog.ProgramExitCode());
    });
    // SIGINT, SIGTERM, SIGHUP: a running download is stopped and ends the
    // program when done; without one the program ends at once.
    std::optional<QSocketNotifier> stopSignal;
    // A negative descriptor means no stop-signal channel; signals then get no handling here.
    if (platform::StopSignalFd() >= 0) {
        stopSignal.emplace(platform::StopSignalFd(), QSocketNotifier::Read);
        QObject::connect(&*stopSignal, &QSocketNotifier::activated, qApp, [&dialog] {
            char byte;
            // Reads all pending bytes, so one notification covers every signal that arrived
            // meanwhile.
            while (::read(platform::StopSignalFd(), &byte, 1) > 0) {
            }
            // While a run is active the program is not ended here; the run sees StopRequested and
            // ends the program itself when it is done.
            if (!dialog.RunActive()) dialog.EndProgram(engine::kExitInterrupted);
        });
    }
    // The window is shown only when OnInitDialog returns false.
    if (!dialog.OnInitDialog()) dialog.show();
    const int code = QApplication::exec();
    // Cleared before the dialog is destroyed, so the instance callback can no longer reach it.
    shown = nullptr;
    return code;
}

}  // namespace corvane::app
