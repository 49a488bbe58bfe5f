#pragma once
// The simulated data stick: the peer of the library's tasks. It decodes the
// frames the host sends, keeps a flash file system, serial number,
// frequency, LEDs, secure mode and remote-control keys, and answers in the
// stick's frame format, misbehaving where the faults say so.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/FrameCodec.h"
#include "sim/SimFaults.h"
#include "sim/SimFlash.h"
#include "sim/SimTrace.h"

namespace sticklink::sim {

inline constexpr std::size_t kStickBlockSize = 1024;

class SimStick {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Puts wire bytes on the line to the host, readable after delayMs.
    using Send = std::function<void(const Bytes& wire, std::uint32_t delayMs)>;

    SimStick(int device, std::string id, std::uint32_t frequency, SimFlash flash, const SimFaults& faults,
             SimTrace& trace, const std::function<std::uint64_t()>& now);

    bool Load(std::string& error) { return flash_.Load(error); }
    // Bytes the host wrote on the stick line.
    void Receive(std::span<const std::uint8_t> bytes, const Send& send);
    // Forgets a frame half received (purge, reset).
    void ForgetPartialFrame() { decoder_.Clear(); }

private:
    struct Answer {
        std::uint8_t command;
        Bytes payload;
    };

    void onFrame(const Send& send);
    std::optional<Answer> handle(std::uint8_t command, std::span<const std::uint8_t> payload);
    Answer acknowledge(std::uint32_t status) const;
    Answer nextReadBlock();
    void transmit(const Answer& answer, const FrameFault& fault, const Send& send);
    void event(const char* what, const std::string& detail = {});

    int device_;
    std::string id_;
    std::uint32_t frequency_;
    SimFlash flash_;
    const SimFaults& faults_;
    SimTrace& trace_;
    std::function<std::uint64_t()> now_;

    FrameDecoder decoder_;
    std::uint32_t framesReceived_ = 0;
    std::optional<Answer> lastAnswer_;

    std::optional<std::string> writeName_;
    Bytes writeData_;
    std::optional<Bytes> readData_;
    std::size_t readPos_ = 0;

    std::uint8_t leds_ = 0;
    bool secure_ = false;
    std::deque<std::uint8_t> keys_;
    std::uint8_t baudCode_ = 0;
};

}  // namespace sticklink::sim
