#pragma once
// The tachosynth subcommands; each returns the process exit code (0 done,
// 1 failed) and throws std::invalid_argument for a usage error.
#include <string>

#include "CommandLine.h"
#include "values/Bytes.h"

namespace tachosynth {

int RunPki(CommandLine& args);
int RunKeys(CommandLine& args);
int RunVu(CommandLine& args);
int RunCard(CommandLine& args);
int RunFleet(CommandLine& args);

// Writes data to the file at path, replacing it, and reports the size on
// standard output; returns 0. Throws std::runtime_error when it cannot.
int WriteDataFile(const std::string& path, VYTachoData::ByteView data);

}  // namespace tachosynth
