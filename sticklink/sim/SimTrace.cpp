/*
 * Writes trace lines to a file opened at construction; with an empty path or a failed open, every
 * call returns at once. Each line starts with the simulated time and is flushed at once, so the
 * file holds every event up to the last, even if the program stops.
 */
#include "sim/SimTrace.h"

#include <cstdarg>

namespace sticklink::sim {

SimTrace::SimTrace(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

SimTrace::~SimTrace() {
    if (file_) std::fclose(file_);
}

void SimTrace::Event(std::uint64_t time, const char* format, ...) {
    if (!file_) return;
    std::fprintf(file_, "%llu ", static_cast<unsigned long long>(time));
    std::va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void SimTrace::Bytes(std::uint64_t time, const char* what, int device, std::span<const std::uint8_t> bytes) {
    if (!file_) return;
    std::fprintf(file_, "%llu %s %d", static_cast<unsigned long long>(time), what, device);
    for (std::uint8_t b : bytes) std::fprintf(file_, " %02x", b);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace sticklink::sim
