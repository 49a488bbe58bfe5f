#pragma once
// Runs one stick task to its end, as every stick export does.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/LinkState.h"

namespace sticklink {

struct TaskOutcome {
    bool succeeded;
    std::int32_t value;  // last four payload bytes of the last answer, or 0
};

// request: the payload to send; nullopt leaves `payload` untouched (tasks
// without a request payload). Callers set the transfer fields beforehand.
TaskOutcome runTask(LinkState& s, std::int32_t mode, std::optional<std::span<const std::uint8_t>> request);

// A status reported by the stick, moved clear of the library's own codes.
inline std::int32_t statusCode(std::int32_t value) {
    return value == 0 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - 10000u);
}
// Failure code, or the stick's status moved by -10000.
inline std::int32_t mappedResult(const TaskOutcome& outcome, std::int32_t failureCode) {
    return outcome.succeeded ? statusCode(outcome.value) : failureCode;
}

// Name with its NUL, as the name-carrying requests send it.
std::span<const std::uint8_t> textWithNul(const char* text);
// Whether a name with its NUL fits a request.
bool fitsRequest(const char* name);

// Lists the directory into up to 128 texts of 256 bytes (null slots are
// skipped); false when the listing failed.
bool listDirectory(LinkState& s, char** entries, std::int32_t* value);

// Reads or writes a local file, or reads into the caller's buffer.
void setFileTransfer(LinkState& s, const char* localFile);
void setBufferTransfer(LinkState& s, char* buffer, unsigned capacity);

}  // namespace sticklink
