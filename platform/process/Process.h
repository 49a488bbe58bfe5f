#pragma once
// Starting outside programs with an argument vector, never through a shell,
// and waiting for them with an optional time limit.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace corvane::platform {

struct ProcessOptions {
    std::filesystem::path workingDirectory;  // empty: the caller's
    // Empty: inherited. Otherwise created or truncated; relative paths are
    // taken from the caller's folder, not from workingDirectory.
    std::filesystem::path stdoutFile;
    std::filesystem::path stderrFile;
    // Variables ("NAME", "value") set for the child over the caller's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // RunProcess only: without a value it waits without limit.
    std::optional<std::chrono::milliseconds> timeout;
};

struct ProcessResult {
    // WaitFailed: the child could not be collected (e.g. SIGCHLD ignored).
    enum class Outcome { Exited, Signalled, TimedOut, StartFailed, WaitFailed };
    Outcome outcome = Outcome::StartFailed;
    int exitCode = 0;   // Exited: the exit code; Signalled: the signal number
    std::string error;  // StartFailed, WaitFailed: what went wrong, with the system's text
};

// One child process. The child is owned: a Process destroyed while its
// child still runs kills the child and collects it, so nothing is left over.
class Process {
public:
    // argv[0] is the program; without a "/" it is searched in $PATH. The
    // child gets no descriptors but 0, 1 and 2 and default signal handling.
    static Process Start(const std::vector<std::string>& argv, const ProcessOptions& options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits until the child ends or `timeout` passes (without a value: no
    // limit). TimedOut leaves the child running; a later Wait may collect it.
    // After the child was collected, every Wait returns the same result.
    ProcessResult Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Sends a signal to a child that has not been collected yet.
    void Kill(int signal);

private:
    Process() = default;
    void Release();
    // The child's end when it has ended (or waiting failed); nothing while it
    // still runs. `block`: wait for the end.
    std::optional<ProcessResult> Collect(bool block);

    pid_t pid_ = -1;
    int pidfd_ = -1;  // readable once the child has ended
    std::optional<ProcessResult> result_;
};

// Start, then wait up to options.timeout; a child still running then is
// killed and collected, and the result is TimedOut.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace corvane::platform
