#pragma once
// Appends one line with a local time stamp to the log file named by the
// "LogFile" setting. The setting is read again for every line so that a
// change takes effect at once, and the file is opened and closed per line so
// that it is complete at any moment.
#include <chrono>
#include <string>
#include <string_view>

namespace corvane::engine {

class CWLog {
public:
    static constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane";
    static constexpr std::size_t kPathLimit = 511;
    static constexpr std::size_t kFolderLimit = 99;
    static constexpr std::size_t kMessageLimit = 511;

    // True when the line was written. Longer messages are cut to the limit;
    // a path or folder over its limit writes nothing.
    bool Append(std::string_view message,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // "[2024.03.05_14.07.09.042] " for that local time.
    static std::string Stamp(std::chrono::system_clock::time_point when);
};

}  // namespace corvane::engine
