#pragma once
// Ways the simulated card can misbehave, for tests of the reading side.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace cardsim {

// Answer `sw` to every command with this INS byte; with a file identifier,
// only when the command concerns that EF (the one it selects, else the
// current one).
struct StatusRule {
    std::uint8_t ins = 0;
    std::optional<std::uint16_t> fid;
    std::uint16_t sw = 0;
};

struct Behaviour {
    std::optional<std::size_t> removeAfter;  // the card is pulled out after this many commands
    std::vector<StatusRule> statusRules;
    std::chrono::milliseconds delay{0};  // before every answer
    bool getResponse = false;            // answers with data come as 61xx first, as T=0 cards do
};

}  // namespace cardsim
