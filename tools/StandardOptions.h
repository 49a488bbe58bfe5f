#pragma once
// `--help` (usage on standard output) and `--version` as the only argument,
// answered the same way by every program that includes this.
#include <iostream>
#include <optional>
#include <string_view>

namespace corvane::tools {

// The exit status when argv asked for help or the version; nothing otherwise.
inline std::optional<int> AnswerStandardOption(int argc, char** argv, std::string_view program,
                                               std::string_view usage, std::string_view version) {
    const std::string_view first = argc == 2 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << usage;
        return 0;
    }
    if (first == "--version") {
        std::cout << program << " " << version << "\n";
        return 0;
    }
    return std::nullopt;
}

}  // namespace corvane::tools
