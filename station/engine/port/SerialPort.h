#pragma once
// The serial line to the vehicle unit: opened per session with a baud rate
// and parity, written and read one byte at a time, waited on with poll().
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Language.h"

namespace corvane::engine {

enum class Parity { None = 0, Odd = 1, Even = 2 };

// Results of Open.
enum OpenResult : int {
    kOpenOk = 0,
    kOpenEventMask = 1,
    kOpenTimeouts = 2,
    kOpenLineSettings = 4,
    kOpenDevice = 8,
    kOpenNoPath = 16,
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Closes what is open, then opens device with 8 data bits, 1 stop bit,
    // the parity given and no flow control.
    virtual int Open(const std::string& device, int baud, Parity parity) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Dropped when no port is open.
    virtual void WriteByte(std::uint8_t byte) = 0;
    // The next byte when one is queued, else -1; never waits.
    virtual int ReadByte() = 0;
    // Blocks until a byte is queued or `realMilliseconds` passed (0: only
    // looks); true when one is queued.
    virtual bool WaitReadable(int realMilliseconds) = 0;
};

// A tty under /dev or a pseudo-terminal, through termios. The port is held
// exclusively (TIOCEXCL and an advisory lock) from the first open until
// Close: the engine's sessions open it again and again, so an open of the
// device that is already held only sets the line anew on the same
// descriptor, and no other program can get in between two sessions.
class PosixSerialPort final : public SerialPort {
public:
    ~PosixSerialPort() override { Close(); }
    int Open(const std::string& device, int baud, Parity parity) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    void WriteByte(std::uint8_t byte) override;
    int ReadByte() override;
    bool WaitReadable(int realMilliseconds) override;

    // The system's error of the last failed Open (EBUSY for a port that
    // another program holds, ENOTTY for a file that is no terminal); 0 after
    // a successful one.
    int LastError() const { return lastError_; }

    // "ttyUSB0" names a device under /dev; anything with a "/" is a path.
    static std::string DevicePath(const std::string& portName);

private:
    int Claim(const std::string& device);

    int fd_ = -1;
    std::string device_;
    int lastError_ = 0;
    // Bytes read from the driver and not yet taken: input_[next_, filled_).
    std::array<std::uint8_t, 512> input_{};
    std::size_t next_ = 0, filled_ = 0;
};

// Why a port could not be opened, for people: "no such device", "permission
// denied (...join the group dialout...)", "not a terminal", "port busy ...".
std::string PortOpenErrorText(int error, Language language = Language::English);

}  // namespace corvane::engine
