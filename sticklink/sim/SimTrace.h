#pragma once
// What the simulated devices saw and did, one event per line:
// "<ms> <event> <device> <arguments>", times on the simulated clock. Written
// only when a file is given (STICKLINK_SIM_TRACE).
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace sticklink::sim {

class SimTrace {
public:
    explicit SimTrace(const std::string& path);
    ~SimTrace();
    SimTrace(const SimTrace&) = delete;
    SimTrace& operator=(const SimTrace&) = delete;

    bool enabled() const { return file_ != nullptr; }
    void Event(std::uint64_t time, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // "<ms> <what> <device> xx xx ..."
    void Bytes(std::uint64_t time, const char* what, int device, std::span<const std::uint8_t> bytes);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sticklink::sim
