#pragma once
// The tachosynth subcommands; each returns the process exit code (0 done,
// 1 failed) and throws std::invalid_argument for a usage error.
#include "CommandLine.h"

namespace tachosynth {

int RunPki(CommandLine& args);
int RunKeys(CommandLine& args);
int RunVu(CommandLine& args);
int RunCard(CommandLine& args);

}  // namespace tachosynth
