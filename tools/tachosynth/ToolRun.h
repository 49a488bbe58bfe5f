#pragma once
// Runs a command-line tool as a real process and collects what it printed,
// for tests of the tools.
#include <filesystem>
#include <string>
#include <vector>

namespace tachosynth {

struct ToolResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// The last non-empty line of text, without its line end.
std::string LastLine(const std::string& text);

// Starts program with args (no shell), waits for it; throws
// std::runtime_error when it cannot be started.
ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& args);

}  // namespace tachosynth
