// CorvaneStation: downloads vehicle units and driver cards.
#include <QApplication>

#include "handoff/DataHandoff.h"
#include "start/CGKDLApp.h"

int main(int argc, char** argv) {
    const std::string arguments = corvane::app::ArgumentText(argc, argv);
    QApplication application(argc, argv);
    return corvane::app::RunApplication(arguments, corvane::handoff::DataHandoff);
}
