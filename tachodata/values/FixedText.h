#pragma once
// Character fields of a fixed width: the bytes as stored (ISO-8859-1), blanks
// when empty.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Bytes.h"
#include "CheckWidth.h"
#include "DisplayText.h"

namespace VYTachoData {

template <std::size_t Width>
class FixedText {
public:
    static constexpr std::size_t kWidth = Width;

    FixedText() { chars_.fill(' '); }

    Bytes Value() const { return Bytes(chars_.begin(), chars_.end()); }
    // Exactly Width bytes, else 380 and the text stays.
    void setValue(ByteView raw) {
        CheckWidth(raw, Width);
        std::copy(raw.begin(), raw.end(), chars_.begin());
    }
    // The text for callers (DisplayText): without NULs and surrounding
    // blanks, as UTF-8; empty for a field that is not set (all FFh).
    std::string ToString() const { return DisplayText(chars_); }
    ByteView Chars() const { return chars_; }

private:
    std::array<std::uint8_t, Width> chars_;
};

}  // namespace VYTachoData
