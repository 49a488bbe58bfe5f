/*
 * Connects the simulated card to the virtual reader's driver on the loopback address and serves
 * its length-prefixed messages. PlayCard loops while the card is still in: it connects, hands the
 * socket to Serve, and reconnects once that connection ends. When nobody listens, it waits 50 ms
 * before trying again. Serve reads the two-byte length and then the payload through ReadExactly.
 * It treats a one-byte payload as a control code, passes longer ones to the card, and frames each
 * answer through WriteMessage.
 */
#include "VpcdLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace cardsim {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A connected socket, or -1 when nobody listens.
int Connect(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in address = Loopback(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    // Turns off send coalescing, so each short answer leaves at once instead of waiting for the
    // peer's acknowledgement.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Reads n bytes; false when the connection ended or `stop` was set.
bool ReadExactly(int fd, std::uint8_t* out, std::size_t n, const std::atomic<bool>& stop) {
    while (n > 0) {
        pollfd p{fd, POLLIN, 0};
        // The 100 ms timeout lets `stop` be checked about ten times a second even while the reader
        // stays silent.
        const int ready = poll(&p, 1, 100);
        if (stop) return false;
        if (ready < 0 && errno != EINTR) return false;
        // A timeout or an interrupted poll loops back without reading.
        if (ready <= 0) continue;
        // The driver sends a message's length and payload apart: acknowledge
        // at once, or its second send waits for our delayed acknowledgement.
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
        const ssize_t got = read(fd, out, n);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 means the driver closed the connection.
        if (got <= 0) return false;
        out += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteMessage(int fd, const Bytes& payload) {
    // The length goes first as two big-endian bytes: a 258-byte answer starts 01 02.
    Bytes message{static_cast<std::uint8_t>(payload.size() >> 8), static_cast<std::uint8_t>(payload.size())};
    message.insert(message.end(), payload.begin(), payload.end());
    for (std::size_t at = 0; at < message.size();) {
        // MSG_NOSIGNAL turns a closed peer into an error return rather than a SIGPIPE that would
        // end the process.
        const ssize_t n = send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// One connection: until the reader goes, `stop` is set or the card is pulled out.
void Serve(int fd, SimulatedCard& card, const Bytes& atr, const std::atomic<bool>& stop) {
    for (;;) {
        std::uint8_t header[2];
        if (!ReadExactly(fd, header, 2, stop)) return;
        Bytes payload(static_cast<std::size_t>(header[0] << 8 | header[1]));
        if (!ReadExactly(fd, payload.data(), payload.size(), stop)) return;
        // A one-byte payload is always taken as a control code, never as an APDU. Power on and
        // reset both reset the card, and only code 4 gets a reply.
        if (payload.size() == 1) {
            switch (payload[0]) {
                case 0x01:  // power on
                case 0x02:  // reset
                    card.Reset();
                    break;
                case 0x04:
                    if (!WriteMessage(fd, atr)) return;
                    break;
                default: break;  // power off
            }
            continue;
        }
        const Bytes answer = card.Answer(payload);
        // Pulled out: the connection ends without an answer. Mute: it
        // stands, and the reader waits for an answer that never comes.
        if (card.Removed()) return;
        if (!answer.empty() && !WriteMessage(fd, answer)) return;
    }
}

}  // namespace

void PlayCard(std::uint16_t port, SimulatedCard& card, const Bytes& atr, const std::atomic<bool>& stop) {
    while (!stop) {
        // A pulled-out card never reconnects: the loop only sleeps until `stop` is set.
        if (!card.Removed()) {
            if (const int fd = Connect(port); fd >= 0) {
                Serve(fd, card, atr, stop);
                close(fd);
                // Reconnects at once after a connection ends, skipping the sleep.
                continue;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::uint16_t FreePortPair() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The second socket is bound to port + 1 to prove it free. Both sockets are closed before
        // returning, so the pair is free only at that moment.
        int fds[2] = {socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        std::uint16_t port = 0;
        if (fds[0] >= 0 && fds[1] >= 0 && bind(fds[0], reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fds[0], reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port = ntohs(address.sin_port);
            const sockaddr_in next = Loopback(static_cast<std::uint16_t>(port + 1));
            // 0xFFFF is rejected before any bind, since port + 1 would wrap to 0.
            if (port == 0xFFFF || bind(fds[1], reinterpret_cast<const sockaddr*>(&next), sizeof next) != 0) port = 0;
        }
        for (const int fd : fds)
            if (fd >= 0) close(fd);
        // A zero port means this attempt failed, so up to 100 fresh ports are tried.
        if (port) return port;
    }
    throw std::system_error(EADDRINUSE, std::generic_category(), "no two free ports in a row");
}

}  // namespace cardsim
