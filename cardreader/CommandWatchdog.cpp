/*
 * One watcher thread sleeps until Arm stores a command with its deadline, then waits for that
 * deadline. If the deadline passes with that same arming still in place, the thread clears it and
 * calls expired_. Disarm only clears the arming and does not notify, so the thread wakes at the
 * old deadline and finds nothing to do. The destructor sets ending_, wakes the thread and joins
 * it.
 */
#include "CommandWatchdog.h"

namespace cardreader {

CommandWatchdog::CommandWatchdog(std::chrono::milliseconds limit, std::function<void(const std::string&)> expired)
    : limit_(limit), expired_(std::move(expired)), thread_([this] { Watch(); }) {}

CommandWatchdog::~CommandWatchdog() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void CommandWatchdog::Arm(const std::string& command) {
    {
        const std::lock_guard lock(mutex_);
        armed_.emplace(command, std::chrono::steady_clock::now() + limit_);
    }
    changed_.notify_one();
}

void CommandWatchdog::Disarm() {
    const std::lock_guard lock(mutex_);
    armed_.reset();
}

void CommandWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        const auto deadline = armed_->second;
        // Comparing deadlines tells a fresh Arm from the one being waited on; a wakeup that is
        // spurious or early just waits again.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ && armed_->second == deadline) {
            const std::string command = armed_->first;
            armed_.reset();
            // expired_ runs unlocked, so it may call Arm or Disarm without deadlocking on the
            // non-recursive mutex.
            lock.unlock();
            expired_(command);
            lock.lock();
        }
    }
}

}  // namespace cardreader
