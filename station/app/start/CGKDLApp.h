#pragma once
// The program's start: one copy only, then the main dialog until it closes.
#include <string>
#include <vector>

#include "ConvertRawFiles.h"

namespace corvane::app {

// The argument part of the command line, as one text.
std::string ArgumentText(int argc, char** argv);

// Runs the program; returns its exit code.
int RunApplication(const std::string& argumentText, engine::HandoffFunction handoff);

}  // namespace corvane::app
