/*
 * Confirms a transfer by listing the stick's directory and finding the entry whose quoted name
 * matches. It then compares the leading size of that entry with the bytes the last transfer moved.
 * verifiedTransfer runs the transfer and this check up to kTransferAttempts times and logs each
 * repeat.
 */
#include "calls/SizeCheck.h"

#include <cstring>

#include "calls/CallFrame.h"
#include "link/DebugLog.h"

namespace sticklink {

std::string_view extractQuotedName(std::string_view entry) {
    const auto first = entry.find('"');
    if (first == std::string_view::npos) return {};
    const auto rest = entry.substr(first + 1);
    // Worked example: the entry 1234 "LOG.TXT" gives LOG.TXT.
    return rest.substr(0, rest.find('"'));
}

std::uint64_t parseEntrySize(std::string_view entry) {
    // Only the first kDirTextSize characters of an entry count.
    entry = entry.substr(0, kDirTextSize);
    std::size_t i = 0;
    while (i < entry.size() && entry[i] == ' ') ++i;
    std::uint64_t size = 0;
    std::size_t digits = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i, ++digits)
        size = size < UINT64_MAX / 16 ? size * 10 + static_cast<std::uint64_t>(entry[i] - '0') : UINT64_MAX;
    return digits > 0 && i < entry.size() && entry[i] == ' ' ? size : 0;
}

bool checkFileSize(LinkState& s, std::string_view name) {
    char* texts[kDirSlots];
    // The listing goes into buffers owned by the state, not the caller's.
    for (std::size_t i = 0; i < kDirSlots; ++i) texts[i] = s.sizeCheckTexts[i].data();
    if (!listDirectory(s, texts, nullptr)) return false;
    for (char* text : texts) {
        const std::string_view entry(text, strnlen(text, kDirTextSize));
        // The first entry with the name decides the result; later duplicates are never looked at.
        if (entry.empty() || extractQuotedName(entry) != name) continue;
        // Only the low 32 bits of totalBytes take part in the comparison.
        return parseEntrySize(entry) == static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.totalBytes));
    }
    return false;
}

// Worked example: DIR\FILE gives DIR; a name without a backslash is kept whole.
std::string_view readCheckName(std::string_view flashName) { return flashName.substr(0, flashName.find('\\')); }

int verifiedTransfer(LinkState& s, const char* exportName, std::string_view checkName,
                     const std::function<bool()>& transfer) {
    for (int attempt = 1;; ++attempt) {
        // A failed task returns -1 at once and is not repeated.
        if (!transfer()) return -1;
        if (checkFileSize(s, checkName)) return 0;
        // The third failed check returns -2 unlogged; only repeats 1 and 2 are logged.
        if (attempt == kTransferAttempts) return -2;
        logFormat(s, "%s(): error filesize repeat %d", exportName, attempt);
    }
}

}  // namespace sticklink
