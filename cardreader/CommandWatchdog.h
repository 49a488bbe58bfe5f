#pragma once
// A time limit on each card command. pcsc-lite gives no way to break off an
// SCardTransmit whose reader driver never answers (SCardCancel ends only
// SCardGetStatusChange, and the call holds its context's lock), so when the
// limit passes the watchdog calls `expired` from its own thread; the program
// then reports and ends (the card reading is a process of its own).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace cardreader {

class CommandWatchdog {
public:
    // expired: the name of the command that did not come back.
    CommandWatchdog(std::chrono::milliseconds limit, std::function<void(const std::string&)> expired);
    ~CommandWatchdog();
    CommandWatchdog(const CommandWatchdog&) = delete;
    CommandWatchdog& operator=(const CommandWatchdog&) = delete;

    std::chrono::milliseconds Limit() const { return limit_; }
    void Arm(const std::string& command);
    void Disarm();

private:
    void Watch();

    const std::chrono::milliseconds limit_;
    const std::function<void(const std::string&)> expired_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<std::string, std::chrono::steady_clock::time_point>> armed_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace cardreader
