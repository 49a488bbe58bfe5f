#pragma once
// The FTDI device the library talks through, shaped like the D2XX calls it
// makes: a driver lists and opens devices by index, an open handle carries
// the per-device calls. Status 0 means success, as in D2XX.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock/Clock.h"

namespace sticklink {

using FtStatus = std::uint32_t;
inline constexpr FtStatus kFtOk = 0;
inline constexpr FtStatus kFtDeviceNotFound = 2;
inline constexpr FtStatus kFtDeviceNotOpened = 3;
inline constexpr FtStatus kFtIoError = 4;
inline constexpr FtStatus kFtInvalidParameter = 6;
inline constexpr FtStatus kFtOtherError = 18;

// FT_Purge mask bits.
inline constexpr std::uint32_t kPurgeRx = 1;
inline constexpr std::uint32_t kPurgeTx = 2;

struct FtDeviceInfo {
    std::uint32_t type = 0;  // D2XX FT_DEVICE number
    std::uint32_t id = 0;    // vendor id << 16 | product id
    std::string serial;
    std::string description;
};

// One open device; destroying it closes the device (FT_Close).
class FtHandle {
public:
    virtual ~FtHandle() = default;
    virtual FtStatus ResetDevice() = 0;
    virtual FtStatus SetUSBParameters(std::uint32_t inTransferSize, std::uint32_t outTransferSize) = 0;
    virtual FtStatus SetBaudRate(std::uint32_t baud) = 0;
    // wordLength 7 or 8; stopBits 0 (one) or 2 (two); parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
    virtual FtStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) = 0;
    // flow 0 none, 0x100 RTS/CTS, 0x200 DTR/DSR, 0x400 XON/XOFF.
    virtual FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) = 0;
    virtual FtStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual FtStatus Purge(std::uint32_t mask) = 0;
    virtual FtStatus GetDeviceInfo(FtDeviceInfo& info) = 0;
    virtual FtStatus ClrDtr() = 0;
    virtual FtStatus SetRts() = 0;
    virtual FtStatus ClrRts() = 0;
    // Waits up to the read time-out for count bytes; got may be less.
    virtual FtStatus Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) = 0;
    virtual FtStatus Write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) = 0;
};

class FtDriver {
public:
    virtual ~FtDriver() = default;
    // FT_ListDevices with FT_LIST_NUMBER_ONLY.
    virtual FtStatus ListCount(std::uint32_t& count) = 0;
    // FT_ListDevices with FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER.
    virtual FtStatus ListSerial(std::uint32_t index, std::string& serial) = 0;
    virtual FtStatus Open(std::uint32_t index, std::unique_ptr<FtHandle>& handle) = 0;
    // The time the devices live in: waits and time-outs of the library run on it.
    virtual corvane::platform::Clock& clock() = 0;
};

}  // namespace sticklink
