#pragma once
// The engine's printf-style log: messages are gathered into lines and every
// completed line goes to the sink, so pieces logged one after another (the
// bytes of a frame, a hex dump) arrive as one line per "\r\n".
#include <cstddef>
#include <cstdint>
#include <string>

#include "LogSink.h"

namespace corvane::engine {

class EngineLog {
public:
    static constexpr std::size_t kMessageLimit = 999;  // one formatted message
    static constexpr std::size_t kLineLimit = 2047;     // one delivered line

    explicit EngineLog(LogSink& sink) : sink_(sink) { line_.reserve(kLineLimit); }

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "\r\n%04X: " before every 16th byte, "%02X: " per byte, "\r\n\r\n" at the end.
    void HexDump(std::size_t index, const std::uint8_t* buffer, std::size_t count);

private:
    void Append(std::string_view message);

    LogSink& sink_;
    std::string line_;
};

}  // namespace corvane::engine
