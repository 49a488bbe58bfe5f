#pragma once
// The program's start: one copy only, then the main dialog until it closes.
#include <optional>
#include <string>
#include <vector>

#include "ConvertRawFiles.h"

namespace corvane::app {

// The argument part of the command line, as one text.
std::string ArgumentText(int argc, char** argv);

// What the program does before any window: --help and --version print and
// end (code 0); without a display an unattended run (/W:) goes on offscreen,
// anything else is refused with a message (code 1). nullopt: go on.
std::optional<int> AnswerWithoutWindow(int argc, char** argv);

// Runs the program; returns its exit code.
int RunApplication(const std::string& argumentText, engine::HandoffFunction handoff);

}  // namespace corvane::app
