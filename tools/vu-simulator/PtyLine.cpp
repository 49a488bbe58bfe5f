/*
 * Opens a pseudo-terminal and keeps both of its ends, with the slave end set to raw mode at 9600
 * baud. The rest of the simulator reads the downloading side's bytes from the master end. It
 * writes answers back at the pace of the line rate. Settings reads the slave end's termios, so a
 * speed change made by the downloading side shows up there and its caller can compare it with the
 * rate the protocol expects.
 */
#include "PtyLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace vusim {
namespace {

// Wraps the current errno, so it has to be called straight after the failing system call, before
// anything else can overwrite errno.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Any speed not listed here yields 0, and Settings passes that on as the baud rate; WritePaced
// then paces at 9600.
int BaudOf(speed_t speed) {
    switch (speed) {
        case B1200: return 1200;
        case B2400: return 2400;
        case B4800: return 4800;
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        case B230400: return 230400;
        default: return 0;
    }
}

}  // namespace

PtyLine::PtyLine() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave cannot be opened until grantpt and unlockpt have succeeded; the short-circuit
    // stops at the first failure, whose errno is the one reported.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) Fail("posix_openpt");
    char name[128];
    // The reentrant ptsname_r writes the slave's path into the local buffer, and path_ keeps a
    // copy of it.
    if (::ptsname_r(master_, name, sizeof name) != 0) Fail("ptsname_r");
    path_ = name;
    // This descriptor is the one Settings queries and the one raw mode is set on.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) Fail("open pty");
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0) Fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0) Fail("tcsetattr");
}

PtyLine::~PtyLine() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

LineSettings PtyLine::Settings() const {
    termios tio{};
    // If tcgetattr fails, the result is a default LineSettings: baud 0 and no parity.
    if (::tcgetattr(slave_, &tio) != 0) return {};
    return {BaudOf(::cfgetospeed(&tio)), (tio.c_cflag & PARENB) != 0};
}

// Returns an empty vector on timeout, on a poll error, on a read error or at end of file. A single
// call returns at most 4096 bytes, so a longer burst arrives over several calls.
std::vector<std::uint8_t> PtyLine::Read(std::chrono::milliseconds timeout) {
    pollfd pfd{master_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0) return {};
    std::vector<std::uint8_t> bytes(4096);
    ssize_t n = ::read(master_, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

void PtyLine::WritePaced(const std::vector<std::uint8_t>& bytes, const LineSettings& settings) {
    using clock = std::chrono::steady_clock;
    const int baud = settings.baud > 0 ? settings.baud : 9600;
    // Nanoseconds per byte, which is 1e9 times the bits per byte divided by the baud rate. At 9600
    // with parity that is 11e9 / 9600 = 1,145,833 ns, about 1.15 ms. Each deadline is added to the
    // previous one rather than to the time of waking, so oversleeping on one byte does not push
    // back the later ones.
    const auto perByte = std::chrono::nanoseconds(1'000'000'000LL * settings.BitsPerByte() / baud);
    auto due = clock::now();
    for (std::uint8_t b : bytes) {
        due += perByte;
        std::this_thread::sleep_until(due);
        // The write is retried only when a signal interrupts it; on any other error the loop goes
        // on to the next byte.
        while (::write(master_, &b, 1) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace vusim
