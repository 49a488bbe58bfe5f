/*
 * Serves the VU side by assembling request frames byte by byte from the pseudo-terminal and
 * passing each complete frame to the protocol. It writes every answer back paced at the protocol's
 * rate with parity, after any delay the answer carries. Each read first checks the line's current
 * baud rate against the protocol's, so a rate change that only one side has made turns the bytes
 * into noise. The optional transcript records each step.
 */
#include "Simulator.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vusim {

void Simulator::Record(char direction, const Bytes& bytes, int baud) {
    if (!transcript_) return;
    *transcript_ << direction;
    // Four characters hold a space, two hex digits and the terminating NUL. A line reads, for
    // example, "> 80 F0 ... @9600".
    char hex[4];
    for (auto b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        *transcript_ << hex;
    }
    *transcript_ << " @" << baud << '\n' << std::flush;
}

void Simulator::Serve(const std::atomic<bool>& stop) {
    using namespace std::chrono_literals;
    Bytes frame;
    while (!stop.load()) {
        // The 50 ms timeout also bounds how long a stop request waits to be noticed.
        auto bytes = line_.Read(50ms);
        if (bytes.empty()) {
            frame.clear();  // a frame does not pause mid-way: drop the rest
            continue;
        }
        // Bytes sent at another rate arrive as noise.
        if (const int baud = line_.Settings().baud; baud != protocol_.Baud()) {
            Record('~', bytes, baud);
            frame.clear();
            continue;
        }
        for (auto b : bytes) {
            if (frame.empty() && b != 0x80 && b != 0x81) continue;  // not a frame start
            frame.push_back(b);
            const std::size_t length = Protocol::FrameLength(frame);
            // A FrameLength of 0 means the header is not yet complete enough to know the frame's
            // length, so collecting goes on.
            if (length == 0 || frame.size() < length) continue;
            Record('>', frame, protocol_.Baud());
            for (const auto& answer : protocol_.OnFrame(frame)) {
                if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
                Record('<', answer.bytes, protocol_.Baud());
                line_.WritePaced(answer.bytes, {protocol_.Baud(), true});  // the VU sends with even parity
            }
            // Any bytes left in the same read after a complete frame begin the search for the next
            // frame start.
            frame.clear();
        }
    }
}

}  // namespace vusim
