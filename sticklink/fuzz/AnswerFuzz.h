#pragma once
#include <cstdint>
#include <span>

namespace sticklink::fuzz {

// Runs every kind of task once against a device whose answers are the given
// bytes, one after the other; whatever they are, no task may read or write
// out of bounds, hang or crash.
void runTasksOnAnswers(std::span<const std::uint8_t> answers);

}  // namespace sticklink::fuzz
