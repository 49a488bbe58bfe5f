#pragma once
// The debug log "debug.txt": plain lines, no time stamps, written only while
// it is open. Formatting is skipped when it is closed.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "link/LinkState.h"

namespace sticklink {

// Opens "debug.txt" in the current directory for appending; keeps an open log.
std::FILE* startDebugLog(LinkState& s);
void stopDebugLog(LinkState& s);

// Writes text and a line feed when the log is open and text is not empty.
void logLine(LinkState& s, std::string_view text);
void logFormat(LinkState& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Title on a line of its own, then lines "%04X: " of up to 16 bytes "%02x ".
void logHexDump(LinkState& s, const char* title, std::span<const std::uint8_t> bytes);

}  // namespace sticklink
