/*
 * Builds the simulated FTDI driver from environment settings and answers the library's listing and
 * open calls. FromEnvironment parses the numbers and hands everything to the constructor, which
 * parses the fault rules and loads one stick per device. An error from either step is kept in
 * error_, after which listing and open calls fail, so the library finds no device. Open gives out
 * a SimHandle bound to this driver and the chosen device.
 */
#include "sim/SimDriver.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "sim/SimHandle.h"

namespace sticklink::sim {
namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

template <typename T>
bool numberSetting(const char* name, T& value, std::string& error) {
    const std::string text = setting(name);
    // An unset or empty variable keeps the default already held in value.
    if (text.empty()) return true;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole text, so "5x" or "-1" for an unsigned value is rejected
    // instead of read in part.
    if (ec == std::errc() && end == text.data() + text.size()) return true;
    error = std::string(name) + "=" + text + " is not a number";
    return false;
}

constexpr int kMaxSimDevices = 1000;

}  // namespace

SimDevice::SimDevice(int i, SimStick s) : index(i), stick(std::move(s)) {
    char text[32];
    std::snprintf(text, sizeof text, "SIM%05d", i);
    serial = text;
    std::snprintf(text, sizeof text, "Simulated stick %d", i);
    description = text;
}

std::unique_ptr<SimDriver> SimDriver::FromEnvironment() {
    SimSettings settings;
    std::string error;
    // The range check runs only when the number parsed: STICKLINK_SIM_DEVICES=0 or 1001 gets the
    // range message, while "abc" keeps the parse message.
    if (numberSetting("STICKLINK_SIM_DEVICES", settings.devices, error) &&
        (settings.devices < 1 || settings.devices > kMaxSimDevices))
        error = "STICKLINK_SIM_DEVICES must be 1 to 1000";
    // Frequency is read only while no error is recorded, so the first bad setting is the one
    // reported.
    if (error.empty()) numberSetting("STICKLINK_SIM_FREQ", settings.frequency, error);
    settings.flashFolder = setting("STICKLINK_SIM_DIR");
    settings.stickId = setting("STICKLINK_SIM_ID");
    settings.faults = setting("STICKLINK_SIM_FAULTS");
    settings.tracePath = setting("STICKLINK_SIM_TRACE");
    // With zero devices the constructor creates no stick, so a bad setting leaves an empty device
    // list.
    if (!error.empty()) settings.devices = 0;
    auto driver = std::make_unique<SimDriver>(settings);
    // The constructor's own error, from the fault text or a flash folder, is taken only when the
    // settings were fine.
    if (error.empty()) error = driver->error();
    if (!error.empty()) {
        driver->error_ = error;
        std::fprintf(stderr, "StickLink simulator: %s; no device is offered\n", error.c_str());
    }
    return driver;
}

SimDriver::SimDriver(const SimSettings& settings) : trace_(settings.tracePath), clock_(trace_) {
    auto faults = SimFaults::Parse(settings.faults, error_);
    if (!faults) {
        error_ = "STICKLINK_SIM_FAULTS: " + error_;
        return;
    }
    faults_ = std::move(*faults);
    for (int i = 0; i < settings.devices; ++i) {
        char id[16];
        // Default identifications count up from 1000000001 in ten digits; device 2 gets
        // "1000000003".
        std::snprintf(id, sizeof id, "%010d", 1000000001 + i);
        SimStick stick(i, settings.stickId.empty() ? id : settings.stickId, settings.frequency,
                       SimFlash(i == 0 ? settings.flashFolder : ""), faults_, trace_,
                       [this] { return clock_.TickCount(); });
        // An unusable flash folder stops construction with error_ set; devices built before it
        // stay in the list, but every call then fails.
        if (!stick.Load(error_)) return;
        devices_.push_back(std::make_unique<SimDevice>(i, std::move(stick)));
    }
}

FtStatus SimDriver::ListCount(std::uint32_t& count) {
    if (!error_.empty() || faults_.fails(DeviceCall::List)) return kFtOtherError;
    count = static_cast<std::uint32_t>(devices_.size());
    return kFtOk;
}

FtStatus SimDriver::ListSerial(std::uint32_t index, std::string& serial) {
    if (!error_.empty() || faults_.fails(DeviceCall::Serial)) return kFtOtherError;
    if (index >= devices_.size()) return kFtDeviceNotFound;
    serial = devices_[index]->serial;
    return kFtOk;
}

FtStatus SimDriver::Open(std::uint32_t index, std::unique_ptr<FtHandle>& handle) {
    if (!error_.empty() || index >= devices_.size()) return kFtDeviceNotFound;
    SimDevice& device = *devices_[index];
    // A device whose open flag is set fails exactly like an injected open fault, and both are
    // traced with " fail".
    const bool fails = faults_.fails(DeviceCall::Open) || device.open;
    trace_.Event(clock_.TickCount(), "open %u%s", index, fails ? " fail" : "");
    if (fails) return kFtDeviceNotOpened;
    handle = std::make_unique<SimHandle>(*this, device);
    return kFtOk;
}

}  // namespace sticklink::sim
