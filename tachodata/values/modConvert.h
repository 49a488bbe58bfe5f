#pragma once
// Conversions shared by every class of the data libraries.
#include <cstdint>
#include <string>
#include <string_view>

#include "Bytes.h"

namespace VYTachoData::modConvert {

// Big-endian unsigned value of 1 to 4 bytes; 4 bytes with the top bit set wrap
// into the signed 32-bit storage. Throws 380 for an empty or longer string.
std::int32_t StringToLong(ByteView bytes);
// Value of a hexadecimal text; throws 380 for a non-hex character or more than 8 digits.
std::int32_t HexToLong(std::string_view hex);
// Upper-case hexadecimal, two digits a byte.
std::string StringToHex(ByteView bytes);
// One byte per pair of hex digits; throws 380 for odd length or a non-hex character.
Bytes HexToString(std::string_view hex);
Bytes StringToByteArray(ByteView bytes);
// Exactly 8 upper-case digits.
std::string LongToHex(std::int32_t value);
// Appends the low `digits` (1..8) hexadecimal digits of value, upper case.
void AppendHex(std::string& out, std::uint32_t value, int digits);
// Removes every NUL, then leading and trailing blanks.
std::string TrimString(std::string_view text);
// 4 bytes, big-endian.
Bytes LongToString(std::int32_t value);

// Character fields keep their bytes; text handed to callers is UTF-8,
// reading the stored bytes as ISO-8859-1.
std::string Latin1ToUtf8(std::string_view latin1);
// Caller text (UTF-8) as ISO-8859-1, one byte per character; a character
// outside ISO-8859-1 or a malformed sequence becomes '?'.
std::string Utf8ToLatin1(std::string_view utf8);
std::string BytesToText(ByteView bytes);

// True when language selects the German texts ("DE" in any case).
bool IsGerman(std::string_view language);

}  // namespace VYTachoData::modConvert
