/*
 * Starts a child program with posix_spawnp and follows it through its pid and, where the kernel
 * gives one, a pidfd. Start sets either the pid or a start failure in result_. Wait and Collect
 * reap the child with waitpid and store its result; after that Kill does nothing and Wait returns
 * the stored result. A Process that still owns an unreaped child kills and reaps it when destroyed
 * or assigned over, and moving hands the child to the new object. RunProcess combines Start and
 * Wait and kills a child that outlives its timeout.
 */
#include "platform/process/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace corvane::platform {

namespace {

// Through syscall(): the glibc 2.36 header for these lacks C linkage in C++.
int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// With no siginfo and flags 0, the signal is sent as kill() would send it.
int SendSignal(int pidfd, int signal) { return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0)); }

ProcessResult StartFailure(const std::string& what, int err) {
    ProcessResult r;
    r.outcome = ProcessResult::Outcome::StartFailed;
    r.error = what + ": " + std::strerror(err);
    return r;
}

// Without WUNTRACED, waitpid reports only ends, so the status is either a signal or an exit:
// SIGKILL gives Signalled with exitCode 9.
ProcessResult FromStatus(int status) {
    ProcessResult r;
    if (WIFSIGNALED(status)) {
        r.outcome = ProcessResult::Outcome::Signalled;
        r.exitCode = WTERMSIG(status);
    } else {
        r.outcome = ProcessResult::Outcome::Exited;
        r.exitCode = WEXITSTATUS(status);
    }
    return r;
}

// RAII for the spawn attribute and file-action objects.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Each step runs only while err is 0, so the first failure is returned and the later steps are
    // skipped.
    int Prepare(const ProcessOptions& options) {
        int err = 0;
        // Redirections first, so that relative paths mean the caller's folder.
        if (!options.stdoutFile.empty()) {
            err = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdoutFile.c_str(),
                                                   O_WRONLY | O_CREAT | O_TRUNC, 0666);
        }
        if (err == 0 && !options.stderrFile.empty()) {
            err = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrFile.c_str(),
                                                   O_WRONLY | O_CREAT | O_TRUNC, 0666);
        }
        if (err == 0 && !options.workingDirectory.empty()) {
            err = posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
        }
        // Descriptors that other code opened without close-on-exec stay here.
        if (err == 0) err = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // The caller (a GUI, a test framework) may block or ignore signals;
        // the child starts with none blocked and all at their defaults.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (err == 0) err = posix_spawnattr_setsigmask(&attr, &none);
        if (err == 0) err = posix_spawnattr_setsigdefault(&attr, &all);
        // Without these flags, the mask and defaults set above would not be applied.
        if (err == 0) err = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        return err;
    }
};

}  // namespace

Process Process::Start(const std::vector<std::string>& argv, const ProcessOptions& options) {
    Process p;
    // Nothing is spawned; pid stays -1 and Wait returns this failure.
    if (argv.empty() || argv[0].empty()) {
        p.result_ = StartFailure("no program given", EINVAL);
        return p;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers stay valid because argv lives until posix_spawnp below has returned.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The caller's environment with the given variables replaced or added.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto name = entry.substr(0, entry.find('='));
        // An entry without "=" is compared by its whole text. With LANG=de_DE in the environment
        // and {"LANG", "C"} given, the child sees only LANG=C.
        const bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                          [&](const auto& v) { return v.first == name; });
        if (!replaced) variables.emplace_back(entry);
    }
    for (const auto& [name, value] : options.environment) variables.push_back(name + "=" + value);
    std::vector<char*> env;
    // variables is not changed after this, so these pointers stay valid until the spawn.
    for (auto& v : variables) env.push_back(v.data());
    env.push_back(nullptr);

    SpawnSetup setup;
    int err = setup.Prepare(options);
    pid_t pid = -1;
    if (err == 0) {
        // posix_spawnp uses argv[0] as it is when it holds a "/".
        err = posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), env.data());
    }
    if (err != 0) {
        p.result_ = StartFailure("cannot start " + argv[0], err);
        return p;
    }
    p.pid_ = pid;
    // The pidfd may be -1 where pidfds are unavailable; Wait then sleeps in short steps and Kill
    // signals through the pid.
    p.pidfd_ = OpenPidfd(pid);  // close-on-exec by default
    return p;
}

// The moved-from object keeps pid -1, so its destructor neither kills nor waits.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)), result_(std::move(other.result_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Release();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
        result_ = std::move(other.result_);
    }
    return *this;
}

Process::~Process() { Release(); }

void Process::Release() {
    // Only a started child that has not yet been collected is killed and reaped, so none is left
    // unreaped.
    if (pid_ > 0 && !result_) {
        Kill(SIGKILL);
        Wait();
    }
    if (pidfd_ >= 0) {
        ::close(pidfd_);
        pidfd_ = -1;
    }
    pid_ = -1;
}

std::optional<ProcessResult> Process::Collect(bool block) {
    int status = 0;
    for (;;) {
        // With WNOHANG, waitpid returns 0 while the child still runs.
        pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (done == pid_) {
            result_ = FromStatus(status);
            return result_;
        }
        if (done == 0) {
            return std::nullopt;
        }
        // Any error other than EINTR, such as ECHILD, is stored as WaitFailed, so later calls
        // return it and Kill stops signalling.
        if (errno != EINTR) {
            ProcessResult r;
            r.outcome = ProcessResult::Outcome::WaitFailed;
            r.error = std::string("cannot collect process ") + std::to_string(pid_) + ": " + std::strerror(errno);
            result_ = r;
            return result_;
        }
    }
}

ProcessResult Process::Wait(std::optional<std::chrono::milliseconds> timeout) {
    if (result_) {
        return *result_;
    }
    if (pid_ <= 0) {
        return StartFailure("no process", ESRCH);
    }
    if (!timeout) {
        // A blocking waitpid never returns 0, so Collect always has a value here.
        return *Collect(true);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + *timeout;
    for (;;) {
        if (auto r = Collect(false)) {
            return *r;
        }
        // The time left is rounded up, so 0.4 ms left still polls for 1 ms instead of timing out
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            // A timeout is not stored in result_, so the child can still be killed and waited for.
            ProcessResult r;
            r.outcome = ProcessResult::Outcome::TimedOut;
            return r;
        }
        // Capping each poll at 60 s keeps the count within int; the loop then checks the deadline
        // again.
        const int ms = static_cast<int>(std::min<decltype(left)>(left, 60'000));
        if (pidfd_ >= 0) {
            pollfd pfd{pidfd_, POLLIN, 0};
            ::poll(&pfd, 1, ms);  // readiness, EINTR or time: look again above
        } else {
            // No pidfd (kernel or sandbox without it): look again in short steps.
            ::usleep(static_cast<useconds_t>(std::min(ms, 10)) * 1000);
        }
    }
}

void Process::Kill(int signal) {
    // After collection the pid may belong to another process, so no signal is sent.
    if (pid_ <= 0 || result_) {
        return;
    }
    // The pidfd names exactly our child, even if its pid were reused.
    if (pidfd_ < 0 || SendSignal(pidfd_, signal) != 0) {
        ::kill(pid_, signal);
    }
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    Process p = Process::Start(argv, options);
    if (!p.Started()) {
        // Returns the StartFailed result stored by Start.
        return p.Wait();
    }
    ProcessResult r = p.Wait(options.timeout);
    // The child is killed and reaped, but the TimedOut result is returned rather than the
    // Signalled one.
    if (r.outcome == ProcessResult::Outcome::TimedOut) {
        p.Kill(SIGKILL);
        p.Wait();
    }
    return r;
}

}  // namespace corvane::platform
