#pragma once
// Reading the engine's log lines that callers act on.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::engine {

// The raw download file of a "##<path> - ret=<n>##" line.
inline std::optional<std::string> RawFileOfLine(std::string_view line) {
    if (line.find("##") == std::string_view::npos || line.size() < 2) return std::nullopt;
    const auto end = line.find(" - ret", 2);
    return std::string(line.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2));
}

}  // namespace corvane::engine
