#pragma once
// Simulated FTDI devices, each carrying a data stick and an I/O board on the
// same line: with RTS clear at 230400 baud the stick listens, with RTS set
// at 300 baud the board takes each byte as its new output.
//
// Settings, read when the library is loaded:
//   STICKLINK_SIM_DEVICES  number of devices (1 to 1000, default 1)
//   STICKLINK_SIM_DIR      folder holding the flash files of device 0
//                          (default: its flash lives in memory)
//   STICKLINK_SIM_ID       stick identification (default 10 digits per device)
//   STICKLINK_SIM_FREQ     the stick's frequency value (default 100000)
//   STICKLINK_SIM_FAULTS   misbehaviour, see SimFaults.h
//   STICKLINK_SIM_TRACE    file that receives every event, see SimTrace.h
// Time is simulated (SimClock): waits cost nothing.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "device/FtDriver.h"
#include "sim/SimClock.h"
#include "sim/SimFaults.h"
#include "sim/SimStick.h"
#include "sim/SimTrace.h"

namespace sticklink::sim {

struct SimSettings {
    int devices = 1;
    std::string flashFolder;
    std::string stickId;  // empty: one per device
    std::uint32_t frequency = 100000;
    std::string faults;
    std::string tracePath;
};

// One simulated FTDI device with its stick and board.
struct SimDevice {
    SimDevice(int index, SimStick stick);

    int index;
    std::string serial;
    std::string description;
    bool open = false;
    bool rts = false;
    bool dtr = false;
    std::uint32_t baud = 9600;
    std::uint32_t readTimeoutMs = 0;
    struct Pending {
        std::uint64_t readyAt;
        std::vector<std::uint8_t> bytes;
        std::size_t pos = 0;
    };
    std::deque<Pending> toHost;
    std::uint8_t boardOutput = 0;
    SimStick stick;
};

class SimDriver final : public FtDriver {
public:
    // Reads the settings; bad settings are reported on standard error and
    // leave a driver that lists no device.
    static std::unique_ptr<SimDriver> FromEnvironment();
    explicit SimDriver(const SimSettings& settings);

    const std::string& error() const { return error_; }

    FtStatus ListCount(std::uint32_t& count) override;
    FtStatus ListSerial(std::uint32_t index, std::string& serial) override;
    FtStatus Open(std::uint32_t index, std::unique_ptr<FtHandle>& handle) override;
    corvane::platform::Clock& clock() override { return clock_; }

    // For the handles.
    SimClock& simClock() { return clock_; }
    SimTrace& trace() { return trace_; }
    const SimFaults& faults() const { return faults_; }

private:
    SimTrace trace_;
    SimClock clock_;
    SimFaults faults_;
    std::string error_;
    std::vector<std::unique_ptr<SimDevice>> devices_;
};

}  // namespace sticklink::sim
