#pragma once
// The program's start: one copy only, then the main dialog until it closes.
#include <optional>
#include <string>
#include <vector>

#include "ConvertRawFiles.h"

namespace corvane::app {

// Exit code of an unattended run refused because another copy runs.
inline constexpr int kExitAnotherStation = 7;

// The argument part of the command line, as one text; "-v" and "--verbose"
// are not part of it (VerboseRequested).
std::string ArgumentText(int argc, char** argv);
// "-v" or "--verbose": the engine's protocol lines go to standard error too.
bool VerboseRequested(int argc, char** argv);

// What the program does before any window: --help and --version print and
// end (code 0); without a display an unattended run (/W:) goes on offscreen,
// anything else is refused with a message (code 1). nullopt: go on.
std::optional<int> AnswerWithoutWindow(int argc, char** argv);

// Runs the program; returns its exit code.
int RunApplication(const std::string& argumentText, engine::HandoffFunction handoff, bool verbose = false);

}  // namespace corvane::app
