// CorvaneStation: downloads vehicle units and driver cards.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "handoff/DataHandoff.h"
#include "platform/process/StopSignals.h"
#include "start/CGKDLApp.h"

// Exits at once with the code of an answer that needs no window. Otherwise it installs the stop
// signals and takes the argument text from argc and argv before QApplication is built from them.
// Then it runs the application with the data handoff and the verbose flag, and returns its exit
// code.
int main(int argc, char** argv) {
    if (const auto early = corvane::app::AnswerWithoutWindow(argc, argv)) return *early;
    corvane::platform::InstallStopSignals();
    const std::string arguments = corvane::app::ArgumentText(argc, argv);
    QApplication application(argc, argv);
    return corvane::app::RunApplication(arguments, corvane::handoff::DataHandoff,
                                        corvane::app::VerboseRequested(argc, argv));
}
