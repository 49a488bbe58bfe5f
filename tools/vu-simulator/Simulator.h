#pragma once
// Serves the VU side on a pseudo-terminal until told to stop.
#include <atomic>
#include <ostream>

#include "Protocol.h"
#include "PtyLine.h"

namespace vusim {

class Simulator {
public:
    // transcript, when given, gets one line per frame: ">" received, "<"
    // sent, "~" noise (bytes at another rate), the bytes in hex, "@" and the rate.
    Simulator(PtyLine& line, Protocol& protocol, std::ostream* transcript = nullptr)
        : line_(line), protocol_(protocol), transcript_(transcript) {}

    void Serve(const std::atomic<bool>& stop);

private:
    void Record(char direction, const Bytes& bytes, int baud);

    PtyLine& line_;
    Protocol& protocol_;
    std::ostream* transcript_;
};

}  // namespace vusim
