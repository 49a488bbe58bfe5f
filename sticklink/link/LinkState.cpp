/*
 * Copies bytes into a payload buffer and closes the local files and log a LinkState still holds
 * when it is destroyed.
 */
#include "link/LinkState.h"

#include <algorithm>

namespace sticklink {

void Payload::assign(std::span<const std::uint8_t> data) {
    std::copy(data.begin(), data.end(), bytes.begin());
    length = static_cast<std::uint32_t>(data.size());
}

LinkState::~LinkState() {
    for (std::FILE* f : {task.writeSource, task.readTarget, logFile})
        if (f) std::fclose(f);
}

}  // namespace sticklink
