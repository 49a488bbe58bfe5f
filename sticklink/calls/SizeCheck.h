#pragma once
// The verified transfers confirm each transfer against the size the stick's
// directory shows for the file, and repeat it up to three times.
#include <cstdint>
#include <functional>
#include <string_view>

#include "link/LinkState.h"

namespace sticklink {

inline constexpr std::size_t kCheckNameMax = 127;
inline constexpr int kTransferAttempts = 3;

// The text between the first and the second double quote (to the end when
// there is no second one; empty without a quote).
std::string_view extractQuotedName(std::string_view entry);
// The leading decimal number of an entry when a space follows it; else 0.
std::uint64_t parseEntrySize(std::string_view entry);

// Lists the directory and compares the size of the entry called name with
// the bytes the last transfer moved.
bool checkFileSize(LinkState& s, std::string_view name);

// The name a verified read checks: the flash name up to its first backslash.
std::string_view readCheckName(std::string_view flashName);

// Runs transfer (true when the task succeeded) and the size check: 0, -1
// transfer failed, -2 size check failed three times.
int verifiedTransfer(LinkState& s, const char* exportName, std::string_view checkName,
                     const std::function<bool()>& transfer);

}  // namespace sticklink
