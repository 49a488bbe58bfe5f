// Arbitrary answers from the device, including frames built to pass the
// checks, never make a task read or write out of bounds, hang or crash.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "frame/FrameCodec.h"
#include "fuzz/AnswerFuzz.h"

namespace sticklink {
namespace {

// Builds one frame the decoder accepts: up to 39 payload bytes, about a quarter of them zero, and
// a command from 0 to 29. The frame is stuffed into a 2n+2-byte buffer, then shrunk to the length
// stuffFrame returns.
std::vector<std::uint8_t> validFrame(std::mt19937& random) {
    std::vector<std::uint8_t> payload(random() % 40);
    for (auto& b : payload) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t n = buildCommandFrame(static_cast<std::uint8_t>(random() % 30), payload, frame);
    std::vector<std::uint8_t> wire(2 * n + 2);
    wire.resize(stuffFrame({frame.data(), n}, wire.data()));
    return wire;
}

TEST(StickLinkAnswerFuzz, RandomAnswersEndEveryTask) {
    // The fixed seed replays the same 60 streams on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::uint8_t> answers;
        while (answers.size() < 600) {
            if (random() % 3 == 0) {
                const auto frame = validFrame(random);
                answers.insert(answers.end(), frame.begin(), frame.end());
            } else {
                // About one random byte in eight is 0, 1 or 2 rather than any value.
                answers.push_back(static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 3 : random()));
            }
        }
        fuzz::runTasksOnAnswers(answers);
    }
}

TEST(StickLinkAnswerFuzz, OverlongFrameIsHarmless) {
    // Four leading bytes, then three times kFrameBufferSize of 0x41 before a final 0x01, longer
    // than any frame buffer can hold.
    std::vector<std::uint8_t> answers = {0x00, 0x12, 0xFF, 0xFF};
    answers.insert(answers.end(), 3 * kFrameBufferSize, 0x41);
    answers.push_back(0x01);
    fuzz::runTasksOnAnswers(answers);
}

}  // namespace
}  // namespace sticklink
