/*
 * Formats each message into a bounded buffer and feeds it, character by character, into one
 * pending line. That line goes to the sink at every '\n', or in pieces once it reaches kLineLimit.
 */
#include "EngineLog.h"

#include <cstdarg>
#include <cstdio>

namespace corvane::engine {

void EngineLog::Log(const char* format, ...) {
    char message[kMessageLimit + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // On an encoding error the message is dropped. n is the untruncated length, so it is clamped
    // to the kMessageLimit characters the buffer kept.
    if (n < 0) return;
    Append(std::string_view(message, std::min<std::size_t>(static_cast<std::size_t>(n), kMessageLimit)));
}

void EngineLog::Append(std::string_view message) {
    for (char c : message) {
        if (line_.size() >= kLineLimit) {
            sink_.Deliver(line_);
            line_.clear();
        }
        line_.push_back(c);
        if (c == '\n') {
            sink_.Deliver(line_);
            line_.clear();
        }
    }
}

void EngineLog::HexDump(std::size_t index, const std::uint8_t* buffer, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 16 == 0) Log("\r\n%04X: ", static_cast<unsigned>(index + i));
        Log("%02X: ", buffer[index + i]);
    }
    Log("\r\n\r\n");
}

}  // namespace corvane::engine
