/*
 * Converts between raw bytes, integers, hexadecimal text and character encodings for the value
 * classes. Integer conversions are big-endian and use unsigned 32-bit arithmetic, casting to
 * signed only at the end, so bit patterns survive a round trip. Hex parsing accepts either case
 * and output is upper case, while text conversion reads each byte as ISO-8859-1 and writes UTF-8.
 */
#include "modConvert.h"

#include <algorithm>

#include "TachoError.h"

namespace VYTachoData::modConvert {
namespace {

// Value 0..15 of one hex digit in either case; -1 marks a non-digit so callers can raise 380.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Latin-1 code points equal Unicode ones: below 0x80 one byte, else two, e.g. 0xE9 gives C3 A9.
void AppendLatin1(std::string& out, std::uint8_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::int32_t StringToLong(ByteView bytes) {
    if (bytes.empty() || bytes.size() > 4) throw TachoError(kInvalidPropertyValue, "StringToLong takes 1 to 4 bytes");
    // Unsigned accumulation keeps the shift defined; e.g. FF FF FF FF gives 4294967295, then cast
    // to -1.
    std::uint32_t value = 0;
    for (auto b : bytes) value = (value << 8) | b;
    return static_cast<std::int32_t>(value);
}

std::int32_t HexToLong(std::string_view hex) {
    if (hex.empty() || hex.size() > 8) throw TachoError(kInvalidPropertyValue, "HexToLong takes 1 to 8 digits");
    std::uint32_t value = 0;
    for (char c : hex) {
        int d = HexDigit(c);
        if (d < 0) throw TachoError(kInvalidPropertyValue, "not a hexadecimal digit");
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(value);
}

std::string StringToHex(ByteView bytes) {
    std::string out(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 0x0F];
    }
    return out;
}

Bytes HexToString(std::string_view hex) {
    if (hex.size() % 2 != 0) throw TachoError(kInvalidPropertyValue, "odd number of hexadecimal digits");
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) throw TachoError(kInvalidPropertyValue, "not a hexadecimal digit");
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

Bytes StringToByteArray(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }

std::string LongToHex(std::int32_t value) {
    std::string out;
    AppendHex(out, static_cast<std::uint32_t>(value), 8);
    return out;
}

// Walks from the highest wanted nibble down; digits 2 with 0x107 gives 07, dropping higher
// nibbles.
void AppendHex(std::string& out, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0x0F]);
}

std::string TrimString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // NULs are removed anywhere in the text, not just at the ends, before blanks are trimmed.
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\0'; });
    auto first = out.find_first_not_of(' ');
    // Text of only blanks or NULs gives an empty string.
    if (first == std::string::npos) return {};
    auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

// Inverse of StringToLong for four bytes: -1 gives FF FF FF FF.
Bytes LongToString(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

std::string Latin1ToUtf8(std::string_view latin1) {
    return BytesToText(ByteView(reinterpret_cast<const std::uint8_t*>(latin1.data()), latin1.size()));
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Example: C3 A9 decodes to 0xE9 and is kept; E2 82 AC decodes to 0x20AC, above 0xFF, so it
    // becomes '?'.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i++]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            continue;
        }
        // Continuation bytes the lead announces; 0 for a byte that cannot lead.
        const std::size_t trail = lead >= 0xC2 && lead <= 0xDF   ? 1
                                  : lead >= 0xE0 && lead <= 0xEF ? 2
                                  : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                 : 0;
        // Keeps the lead's payload bits: 0x1F for two-byte leads, 0x0F for three, 0x07 for four.
        std::uint32_t code = lead & (0x3Fu >> trail);
        std::size_t taken = 0;
        // Stops at a byte that is not a continuation, leaving it to be read as the next lead.
        for (; taken < trail && i < utf8.size() && (static_cast<std::uint8_t>(utf8[i]) & 0xC0) == 0x80; ++taken, ++i)
            code = code << 6 | (static_cast<std::uint8_t>(utf8[i]) & 0x3Fu);
        // A broken sequence stands for one character, up to the byte that broke it.
        out.push_back(trail > 0 && taken == trail && code <= 0xFF ? static_cast<char>(code) : '?');
    }
    return out;
}

std::string BytesToText(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (auto c : bytes) AppendLatin1(out, c);
    return out;
}

// Compares exactly two characters, so "DEU" or "D" are not German.
bool IsGerman(std::string_view language) {
    return language.size() == 2 && (language[0] == 'D' || language[0] == 'd') &&
           (language[1] == 'E' || language[1] == 'e');
}

}  // namespace VYTachoData::modConvert
