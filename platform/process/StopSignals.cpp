#include "platform/process/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace corvane::platform {
namespace {

std::atomic<bool> stopRequested{false};
int pipeFds[2] = {-1, -1};

void OnStopSignal(int) {
    stopRequested.store(true);
    const int saved = errno;
    const char byte = 1;
    // A full pipe already says what the byte would.
    if (pipeFds[1] >= 0) (void)!::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void InstallStopSignals() {
    static_assert(std::atomic<bool>::is_always_lock_free);
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool StopRequested() { return stopRequested.load(); }

int StopSignalFd() { return pipeFds[0]; }

}  // namespace corvane::platform
