#pragma once
// Ways the simulated card can misbehave, for tests of the reading side.
#include <chrono>
#include <cstdint>
#include <map>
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
    std::optional<std::size_t> muteAfter;    // after this many commands the card stays in but never answers again
    std::vector<StatusRule> statusRules;
    std::chrono::milliseconds delay{0};  // before every answer
    bool getResponse = false;            // answers with data come as 61xx first, as T=0 cards do
    bool moreDataForever = false;        // every answer announces more data (61xx), without end
    std::optional<std::size_t> readLimit;  // READ BINARY gives at most this many bytes (with 9000)
    std::map<std::uint16_t, std::size_t> truncate;  // EFs (of every DF) cut to a length
    std::optional<std::size_t> signatureLength;     // signatures cut or zero-padded to a length
    bool oddRead = true;  // READ BINARY with the odd INS (offsets beyond 32,767); else 6D00
};

}  // namespace cardsim
