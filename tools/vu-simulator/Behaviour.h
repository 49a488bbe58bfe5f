#pragma once
// Ways the simulated VU can misbehave, for tests of the downloading side.
#include <cstdint>
#include <map>
#include <set>

namespace vusim {

struct Behaviour {
    bool silent = false;                   // never answers
    int ignoredFrames = 0;                 // the first N frames get no answer (cable in, ignition off)
    int partialAnswers = 0;                // the next N answers stop half-way
    int noisyAnswers = 0;                  // the next N answers come after three bytes of noise
    std::set<int> wrongChecksumTreps;      // data answers for these TREPs carry a wrong checksum
    bool swappedKeyBytes = false;          // start communication answered with key bytes 8F EA
    std::map<int, std::uint8_t> negative;  // TREP number -> response code of a 7F answer
    int pendingCount = 0;                  // 7F 36 78 this often before each TREP answer
    std::uint32_t pendingDelayMs = 0;      // pause after each response-pending answer
    std::set<int> baudIdentifiers = {1, 2, 3, 4, 5};  // the rates it confirms
};

}  // namespace vusim
