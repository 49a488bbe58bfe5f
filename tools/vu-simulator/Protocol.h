#pragma once
// The VU side of the download protocol: frames in, answers out. Knows the
// session steps, the baud-rate change and sub-messages with acknowledgement.
#include <cstdint>
#include <functional>
#include <vector>

#include "Behaviour.h"
#include "VuData.h"

namespace vusim {

struct Answer {
    Bytes bytes;
    std::uint32_t delayMs = 0;  // pause before the answer
};

class Protocol {
public:
    Protocol(VuData data, Behaviour behaviour) : data_(std::move(data)), behaviour_(std::move(behaviour)) {}

    // A complete request frame arrived at the current rate; returns what to send.
    std::vector<Answer> OnFrame(const Bytes& frame);

    // The rate the VU listens and answers at.
    int Baud() const { return baud_; }

    // Length of the frame that partial (starting 0x80 or 0x81) begins; 0 while unknown.
    static std::size_t FrameLength(const Bytes& partial);

private:
    std::vector<Answer> Handle(const Bytes& frame);
    Bytes Response(std::uint8_t sid, const Bytes& data);
    std::vector<Answer> Transfer(const Bytes& request);
    std::vector<Answer> NextSubMessage();
    void Damage(Bytes& answer);

    VuData data_;
    Behaviour behaviour_;
    int baud_ = 9600;
    int verifiedBaud_ = 0;
    bool started_ = false;
    // Sub-message transfer in progress.
    Bytes pending_;
    std::size_t sent_ = 0;
    std::uint8_t trepByte_ = 0;
    std::uint16_t counter_ = 0;
};

}  // namespace vusim
