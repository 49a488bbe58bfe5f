#pragma once
// The VU simulator serving a real pseudo-terminal on a thread of the test.
#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "Protocol.h"
#include "PtyLine.h"
#include "Simulator.h"

namespace corvane::engine::testing {

class SimulatedVu {
public:
    SimulatedVu(vusim::VuData data, vusim::Behaviour behaviour = {})
        : protocol_(std::move(data), std::move(behaviour)), simulator_(line_, protocol_, &transcript_),
          thread_([this] { simulator_.Serve(stop_); }) {}
    ~SimulatedVu() { Stop(); }

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    const std::string& Path() const { return line_.Path(); }
    // One line per frame: "> .." received, "< .." sent, "~ .." noise.
    std::string Transcript() {
        Stop();
        return transcript_.str();
    }

private:
    vusim::PtyLine line_;
    vusim::Protocol protocol_;
    std::ostringstream transcript_;
    vusim::Simulator simulator_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace corvane::engine::testing
