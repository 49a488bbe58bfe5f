#pragma once
// The serial line to the vehicle unit: opened per session with a baud rate
// and parity, written and polled one byte at a time.
#include <cstdint>
#include <string>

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
};

// A tty under /dev or a pseudo-terminal, through termios.
class PosixSerialPort final : public SerialPort {
public:
    ~PosixSerialPort() override { Close(); }
    int Open(const std::string& device, int baud, Parity parity) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    void WriteByte(std::uint8_t byte) override;
    int ReadByte() override;

    // "ttyUSB0" names a device under /dev; anything with a "/" is a path.
    static std::string DevicePath(const std::string& portName);

private:
    int fd_ = -1;
};

}  // namespace corvane::engine
