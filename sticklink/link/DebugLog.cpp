/*
 * Writes the debug log through the file handle kept in the shared LinkState: single lines,
 * printf-style lines and hex dumps. Every writer returns at once while the log is closed, so no
 * formatting work is done then. All output ends in logLine, which flushes after each line.
 */
#include "link/DebugLog.h"

#include <cstdarg>
#include <string>

namespace sticklink {

std::FILE* startDebugLog(LinkState& s) {
    // A second start reuses the open file instead of opening it again; a failed fopen leaves
    // logFile null, so logging stays off.
    if (!s.logFile) s.logFile = std::fopen("debug.txt", "a");
    return s.logFile;
}

void stopDebugLog(LinkState& s) {
    if (s.logFile) std::fclose(s.logFile);
    s.logFile = nullptr;
}

void logLine(LinkState& s, std::string_view text) {
    if (!s.logFile || text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), s.logFile);
    std::fputc('\n', s.logFile);
    // Each line reaches the file at once, so a crash keeps the log up to it.
    std::fflush(s.logFile);
}

void logFormat(LinkState& s, const char* format, ...) {
    if (!s.logFile) return;
    char line[1024];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the full length without the NUL; when that does not fit in 1024 bytes, the
    // text is formatted again into a string of exact size, and the spent va_list needs a fresh
    // va_start.
    if (static_cast<std::size_t>(n) < sizeof line) {
        logLine(s, {line, static_cast<std::size_t>(n)});
        return;
    }
    std::string longLine(static_cast<std::size_t>(n), '\0');
    va_start(args, format);
    // size() + 1 lets vsnprintf write its terminating NUL into the slot std::string keeps after
    // the last character.
    std::vsnprintf(longLine.data(), longLine.size() + 1, format, args);
    va_end(args);
    logLine(s, longLine);
}

void logHexDump(LinkState& s, const char* title, std::span<const std::uint8_t> bytes) {
    if (!s.logFile) return;
    std::string line = std::string(title) + ":";
    char piece[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            // At i == 0 this writes the title line, later each finished row of 16. For example, 20
            // bytes give the title, then "0000: " with 16 bytes and "0010: " with 4. No bytes give
            // just the title.
            logLine(s, line);
            std::snprintf(piece, sizeof piece, "%04X: ", static_cast<unsigned>(i));
            line = piece;
        }
        std::snprintf(piece, sizeof piece, "%02x ", bytes[i]);
        line += piece;
    }
    logLine(s, line);
}

}  // namespace sticklink
