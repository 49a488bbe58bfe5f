#pragma once
// The library's one state record: every export and every task step reads and
// writes it. Fixed-size fields keep the sizes the stick protocol is built on.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

#include "device/FtDriver.h"
#include "frame/FrameCodec.h"
#include "link/Codes.h"
#include "transport/TickTimer.h"

namespace sticklink {

inline constexpr int kMaxDevices = 100;
inline constexpr int kDirSlots = 128;
inline constexpr std::size_t kDirTextSize = 256;
inline constexpr std::size_t kLocalPathSize = 1000;  // 999 characters
inline constexpr std::size_t kTextFieldSize = 256;   // 255 characters
inline constexpr std::size_t kSerialSize = 64;       // 63 characters
inline constexpr std::size_t kStickIdSize = 100;     // 99 characters

struct Payload {
    std::array<std::uint8_t, kFrameBufferSize> bytes{};
    std::uint32_t length = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
    // Callers keep data within the buffer (requests are checked at the exports).
    void assign(std::span<const std::uint8_t> data);
};

struct DeviceEntry {
    std::int32_t index = 0;
    char serial[kSerialSize] = {};
    std::uint8_t outputByte = 0;  // last byte sent to the I/O board on this device
};

struct Transport {
    std::unique_ptr<FtHandle> handle;
    bool stickLineReady = false;
    bool firstFrameSent = false;
    TickTimer wakeTimer;
    TickTimer rxTimer;
    FrameDecoder rx;  // rxStarted, rxEscape, rxLength and the receive buffer
    std::uint32_t rawCount = 0;
    std::array<std::uint8_t, kFrameBufferSize> tx{};
    std::uint32_t txLength = 0;
    std::array<std::uint8_t, kMaxWireFrame> wire{};
    std::array<bool, kModeCount> restart{};
};

// What the file and directory tasks keep between steps.
struct TaskFields {
    bool writeEnd = false;
    bool readEnd = false;
    std::FILE* writeSource = nullptr;  // local file a write task sends
    std::FILE* readTarget = nullptr;   // local file a read task fills
    std::uint8_t dirIndex = 0;
    std::uint8_t dirIndexLogged = 0;
};

struct LinkState {
    explicit LinkState(std::unique_ptr<FtDriver> d) : driver(std::move(d)) {}
    ~LinkState();
    LinkState(const LinkState&) = delete;
    LinkState& operator=(const LinkState&) = delete;

    corvane::platform::Clock& clock() { return driver->clock(); }

    std::int32_t state = eIdle;
    std::int32_t lastLoggedState = -1;
    std::int32_t mode = eDir;
    std::int32_t timeoutSeconds = 2;
    Payload payload;
    char localPath[kLocalPathSize] = {};
    bool fileMode = false;
    std::uint8_t* callerBuffer = nullptr;
    std::uint32_t callerCapacity = 0;
    std::int32_t callerLength = 0;
    std::int32_t errorCnt = 0;
    std::int32_t totalBytes = 0;
    std::array<char*, kDirSlots> entryPointers{};
    std::int32_t entryPos = 0;
    char stickIdText[kStickIdSize] = {};
    std::uint32_t frequency = 0;
    std::int32_t remoteStatus = 0;
    std::array<DeviceEntry, kMaxDevices> devices{};
    std::int32_t deviceCount = 0;
    std::int32_t selectedIndex = 0;
    char description[kTextFieldSize] = {};
    char fixedAdapterText[kTextFieldSize] = {};
    std::FILE* logFile = nullptr;

    Transport transport;
    TaskFields task;
    // Directory texts of the size check of the verified transfers.
    std::array<std::array<char, kDirTextSize>, kDirSlots> sizeCheckTexts{};

    std::unique_ptr<FtDriver> driver;
};

}  // namespace sticklink
