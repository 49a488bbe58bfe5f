#include "platform/paths/SafeFileName.h"

namespace corvane::platform {

namespace {

bool Allowed(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string SafeFileName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inSequence = false;  // after a non-ASCII byte
    for (unsigned char c : text) {
        if (inSequence && IsContinuationByte(c)) {
            continue;
        }
        inSequence = c >= 0x80;
        out += Allowed(c) ? static_cast<char>(c) : '_';
    }
    if (out.find_first_not_of('.') == std::string::npos) {
        out.assign(out.empty() ? 1 : out.size(), '_');
    }
    return out;
}

}  // namespace corvane::platform
