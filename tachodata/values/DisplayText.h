#pragma once
// Character fields as callers read them: UTF-8 through the field's code page.
// The stored bytes are never changed; only the text handed out is.
#include <cstdint>
#include <string>

#include "Bytes.h"

namespace VYTachoData {

// Code page of character fields that carry none (IA5 texts, card numbers):
// ISO/IEC 8859-1.
inline constexpr std::int32_t kLatin1CodePage = 1;

// The code pages a code-page byte may name: ISO/IEC 8859 parts 1 to 16
// (part 12 was never published), KOI8-R (80) and KOI8-U (85).
bool IsKnownCodePage(std::int32_t codePage);

// The characters as UTF-8, read through codePage (ISO/IEC 8859-1 when the
// code page is not known): blanks and NULs at both ends dropped, NULs inside
// dropped, a field of nothing but FFh bytes (not set) empty, and control
// characters or bytes the code page leaves undefined shown as U+FFFD.
std::string DisplayText(ByteView chars, std::int32_t codePage = kLatin1CodePage);

}  // namespace VYTachoData
