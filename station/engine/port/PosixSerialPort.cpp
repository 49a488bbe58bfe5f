#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SerialPort.h"

namespace corvane::engine {
namespace {

// Pseudo-terminals (the VU simulator's line) carry no parity: the kernel
// refuses it there, so a parity request is dropped on them.
bool IsPseudoTerminal(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

speed_t SpeedFor(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        default: return B0;
    }
}

}  // namespace

std::string PosixSerialPort::DevicePath(const std::string& portName) {
    if (portName.empty() || portName.find('/') != std::string::npos) return portName;
    return "/dev/" + portName;
}

std::string PortOpenErrorText(int error, Language language) {
    const bool en = language == Language::English;
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return en ? "no such device" : "Gerät nicht vorhanden";
        case EACCES:
        case EPERM:
            // Debian gives serial ports to the group "dialout".
            return en ? "permission denied; serial ports are for members of the group dialout: "
                        "sudo usermod -aG dialout $USER, then log in again"
                      : "keine Berechtigung; serielle Ports dürfen Mitglieder der Gruppe dialout öffnen: "
                        "sudo usermod -aG dialout BENUTZER, danach neu anmelden";
        case ENOTTY: return en ? "not a terminal (no serial port)" : "kein serieller Port";
        case EBUSY: return en ? "port busy: another program is using it" : "Port belegt: ein anderes Programm benutzt ihn";
        default: return std::strerror(error);
    }
}

int PosixSerialPort::Claim(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return errno;
    int error = 0;
    if (!::isatty(fd_)) error = ENOTTY;
    // The lock stops programs that lock as we do (and a second copy of
    // ours); TIOCEXCL stops every later open but root's.
    else if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (::ioctl(fd_, TIOCEXCL) != 0) error = errno;
    if (error != 0) {
        ::close(fd_);
        fd_ = -1;
        return error;
    }
    device_ = device;
    return 0;
}

int PosixSerialPort::Open(const std::string& device, int baud, Parity parity) {
    if (fd_ >= 0 && device != device_) Close();
    lastError_ = 0;
    if (device.empty()) return kOpenNoPath;
    if (fd_ < 0 && (lastError_ = Claim(device)) != 0) return kOpenDevice;

    termios tio{};
    speed_t speed = SpeedFor(baud);
    bool ok = speed != B0 && ::tcgetattr(fd_, &tio) == 0;
    if (ok) {
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
        if (parity != Parity::None && !IsPseudoTerminal(fd_)) {
            tio.c_cflag |= PARENB | (parity == Parity::Odd ? PARODD : 0);
            tio.c_iflag |= INPCK;
        }
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ok = ::cfsetispeed(&tio, speed) == 0 && ::cfsetospeed(&tio, speed) == 0 &&
             ::tcsetattr(fd_, TCSANOW, &tio) == 0;
    }
    if (!ok) {
        lastError_ = errno;
        Close();
        return kOpenLineSettings;
    }
    // A new session starts with an empty input queue: bytes left from an
    // earlier exchange (noise, a late answer) would shift every answer after.
    ::tcflush(fd_, TCIFLUSH);
    next_ = filled_ = 0;
    // DTR and RTS off; a pseudo-terminal has no modem lines, so failure is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    return kOpenOk;
}

void PosixSerialPort::Close() {
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
    device_.clear();
    next_ = filled_ = 0;
}

void PosixSerialPort::WriteByte(std::uint8_t byte) {
    if (fd_ < 0) return;
    for (;;) {
        ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        // Output queue full: wait a while for room, then give the byte up
        // (a peer that reads nothing must not hang the engine).
        pollfd pfd{fd_, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && ::poll(&pfd, 1, 1000) > 0) continue;
        return;
    }
}

int PosixSerialPort::ReadByte() {
    if (next_ == filled_) {
        // What the driver holds, in one read: a byte at a time cost two
        // system calls per byte.
        const ssize_t n = fd_ >= 0 ? ::read(fd_, input_.data(), input_.size()) : -1;
        next_ = 0;
        filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (filled_ == 0) return -1;
    }
    return input_[next_++];
}

bool PosixSerialPort::WaitReadable(int realMilliseconds) {
    if (next_ < filled_) return true;
    pollfd pfd{fd_, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&pfd, fd_ >= 0 ? 1 : 0, realMilliseconds)) < 0 && errno == EINTR) {
    }
    if (ready > 0 && (pfd.revents & POLLIN)) return true;
    // A line that hung up (a pseudo-terminal whose peer closed, an adapter
    // pulled) reports so at once: the wait is still spent, not spun.
    if (ready > 0) ::poll(nullptr, 0, realMilliseconds);
    return false;
}

}  // namespace corvane::engine
