#include "platform/process/StopSignals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace corvane::platform {
namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> signalCount{0};
int pipeFds[2] = {-1, -1};
char forcedExitFolder[PATH_MAX] = {};

constexpr char kCleaningUp[] = "\nStopping: the run is being ended and its temporary files removed; "
                               "a third signal ends the program at once.\n";

// Removes what the folder open at `dir` holds, subfolders `depth` deep, with
// calls a signal handler may make (no allocation, no locks).
void EmptyFolder(int dir, int depth) {
    alignas(8) char buffer[4096];
    // Entries removed while reading may be skipped: read again until a pass removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(dir, 0, SEEK_SET);
        long n;
        while ((n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (entry->d_type == DT_DIR) {
                    const int sub = depth > 0 ? ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
                    if (sub >= 0) {
                        EmptyFolder(sub, depth - 1);
                        ::close(sub);
                    }
                    removed |= ::unlinkat(dir, name, AT_REMOVEDIR) == 0;
                } else {
                    removed |= ::unlinkat(dir, name, 0) == 0;
                }
            }
        }
    }
}

void RemoveForcedExitFolder() {
    if (forcedExitFolder[0] == '\0') return;
    const int dir = ::open(forcedExitFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    EmptyFolder(dir, 4);
    ::close(dir);
    ::rmdir(forcedExitFolder);
}

void OnStopSignal(int signal) {
    const int saved = errno;
    stopRequested.store(true);
    const int count = signalCount.fetch_add(1) + 1;
    const char byte = 1;
    // A full pipe already says what the byte would.
    if (pipeFds[1] >= 0) (void)!::write(pipeFds[1], &byte, 1);
    if (count == 2) (void)!::write(STDERR_FILENO, kCleaningUp, sizeof kCleaningUp - 1);
    if (count >= 3) {
        RemoveForcedExitFolder();
        ::_exit(128 + signal);
    }
    errno = saved;
}

}  // namespace

void InstallStopSignals() {
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a signal during the forced removal waits for it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool StopRequested() { return stopRequested.load(); }

int StopSignalFd() { return pipeFds[0]; }

void RemoveOnForcedExit(const std::filesystem::path& folder) {
    const std::string text = folder.empty() ? std::string() : std::filesystem::absolute(folder).string();
    if (text.size() >= sizeof forcedExitFolder) return;
    // Signals are held off while the name changes, so a handler never sees half of it.
    sigset_t block, old;
    sigemptyset(&block);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, signal);
    ::pthread_sigmask(SIG_BLOCK, &block, &old);
    std::memcpy(forcedExitFolder, text.c_str(), text.size() + 1);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace corvane::platform
