#pragma once
// Runs a function in a forked child and returns its exit code, so tests can
// exercise several processes, or a process without root's privileges.
#include <exception>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::platform::test {

inline constexpr int kChildThrew = 98;
inline constexpr int kChildNotStarted = 97;

// Starts `body` in a child; with `unprivileged` a root caller becomes nobody
// first, so that file permissions apply.
inline pid_t StartChild(const std::function<int()>& body, bool unprivileged = false) {
    pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    int rc = kChildThrew;
    if (unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(kChildNotStarted);
    }
    try {
        rc = body();
    } catch (const std::exception&) {
    }
    ::_exit(rc);  // no test-framework teardown in the child
}

inline int WaitChild(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunInChild(const std::function<int()>& body, bool unprivileged = false) {
    return WaitChild(StartChild(body, unprivileged));
}

}  // namespace corvane::platform::test
