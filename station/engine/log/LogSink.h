#pragma once
#include <string_view>

namespace corvane::engine {

// Receives every complete line the engine logs (normally ending in "\r\n").
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Deliver(std::string_view line) = 0;
};

}  // namespace corvane::engine
