#include "start/CGKDLApp.h"

#include <QApplication>

#include "dialog/CGKDLDlg.h"
#include "platform/clock/ScaledClock.h"
#include "start/SingleInstance.h"

namespace corvane::app {

std::string ArgumentText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

int RunApplication(const std::string& argumentText, engine::HandoffFunction handoff) {
    SingleInstance instance(QString::fromLatin1(CGKDLDlg::kProgramName));
    CGKDLDlg* shown = nullptr;
    if (!instance.Claim([&shown] {
            if (!shown) return;
            shown->showNormal();
            shown->raise();
            shown->activateWindow();
        }))
        return 0;

    // A hidden dialog in automatic mode is no reason to end when a message box closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto clock = platform::ClockFromEnvironment();
    CGKDLDlg dialog(*clock, std::move(handoff));
    shown = &dialog;
    dialog.SetArgumentText(argumentText);
    QObject::connect(&dialog, &QDialog::finished, qApp, [&dialog] {
        QCoreApplication::exit(dialog.ProgramExitCode() < 0 ? 0 : dialog.ProgramExitCode());
    });
    if (!dialog.OnInitDialog()) dialog.show();
    const int code = QApplication::exec();
    shown = nullptr;
    return code;
}

}  // namespace corvane::app
