#pragma once
// What the engine needs from the program that runs it: the user's choice,
// the folders, and a place to show the baud rate.
#include <cstdint>
#include <filesystem>
#include <string>

namespace corvane::engine {

struct DownloadChoice {
    std::uint32_t flags = 0;  // request-flag word
    int days = 0;             // N days, -1 complete, -2 since the last download
    std::string port;         // "ttyUSB0" or a path
    int baud = 9600;
};

class EngineHost {
public:
    virtual ~EngineHost() = default;
    virtual DownloadChoice Choice() = 0;
    virtual std::filesystem::path TempFolder() = 0;
    virtual std::filesystem::path OutputFolder() = 0;
    virtual void ShowBaudRate(int baud) = 0;
};

}  // namespace corvane::engine
