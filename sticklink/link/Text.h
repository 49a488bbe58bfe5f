#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace sticklink {

// Copies text into a fixed field, cut to what the field holds, NUL-terminated.
template <std::size_t N>
void copyText(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The same for a caller's buffer of a known size.
inline void copyText(char* field, std::size_t size, std::string_view text) {
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace sticklink
