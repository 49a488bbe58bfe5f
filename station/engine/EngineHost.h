#pragma once
// What the engine needs from the program that runs it: the user's choice,
// the folders, a place to show the baud rate and the progress, and whether
// the user asked the run to stop.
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

// Where a run stands, for a progress display.
struct Progress {
    enum class Phase { Probing, Connecting, Fetching, Closing, Filing };
    Phase phase = Phase::Probing;
    int trep = 0;                 // the TREP being fetched, 0 before the first
    std::uint32_t day = 0;        // day of the activities being fetched (seconds since 1970), 0 otherwise
    std::uint64_t bytes = 0;      // bytes of data received in this run
    int baud = 0;                 // the line's rate now
};

// "Probing", "Connecting", ...
const char* PhaseName(Progress::Phase phase);

class EngineHost {
public:
    virtual ~EngineHost() = default;
    virtual DownloadChoice Choice() = 0;
    virtual std::filesystem::path TempFolder() = 0;
    virtual std::filesystem::path OutputFolder() = 0;
    virtual void ShowBaudRate(int baud) = 0;
    // Called often from the engine's thread; hosts that show nothing keep these.
    virtual void ShowProgress(const Progress&) {}
    // True once the run is to end: the engine stops fetching, ends the
    // session with the VU and files what was complete.
    virtual bool StopRequested() { return false; }
};

}  // namespace corvane::engine
