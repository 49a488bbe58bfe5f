/*
 * libFuzzer entry point: each input becomes the device's answer bytes for one run of every task.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/AnswerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sticklink::fuzz::runTasksOnAnswers({data, size});
    return 0;
}
