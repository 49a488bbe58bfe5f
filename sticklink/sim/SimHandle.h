/*
 * Declares the handle that plays a D2XX device over a SimDriver and one SimDevice record. Both are
 * held by reference and so must outlive the handle. Copying is deleted because construction and
 * destruction toggle the device's open flag.
 */
#pragma once
#include "sim/SimDriver.h"

namespace sticklink::sim {

// An open simulated device: the D2XX calls, traced, failing where the faults say.
class SimHandle final : public FtHandle {
public:
    SimHandle(SimDriver& driver, SimDevice& device);
    ~SimHandle() override;
    SimHandle(const SimHandle&) = delete;
    SimHandle& operator=(const SimHandle&) = delete;

    FtStatus ResetDevice() override;
    FtStatus SetUSBParameters(std::uint32_t inTransferSize, std::uint32_t outTransferSize) override;
    FtStatus SetBaudRate(std::uint32_t baud) override;
    FtStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
    FtStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    FtStatus Purge(std::uint32_t mask) override;
    FtStatus GetDeviceInfo(FtDeviceInfo& info) override;
    FtStatus ClrDtr() override;
    FtStatus SetRts() override;
    FtStatus ClrRts() override;
    FtStatus Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override;
    FtStatus Write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override;

private:
    // Traces the call; true when the faults make it fail.
    bool call(DeviceCall kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Moves answers that are due on the simulated clock into buffer and returns how many bytes it
    // copied.
    std::uint32_t deliver(std::uint8_t* buffer, std::uint32_t count);
    // Handles a write made while RTS is set; written is set only when the board is not deaf.
    void writeToBoard(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written);

    SimDriver& driver_;
    SimDevice& device_;
};

}  // namespace sticklink::sim
