#pragma once
// Builds synthetic tachograph data field by field: big-endian integers,
// blank-padded texts and the composite fields that VU blocks and card EFs
// share.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "values/Bytes.h"

namespace tachosynth {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

// Nation of every synthetic card and vehicle.
constexpr std::uint8_t kGermany = 13;

// value as `digits` BCD digits, lowest digit in the lowest nibble.
constexpr std::uint32_t Bcd(std::uint32_t value, int digits) {
    std::uint32_t bcd = 0;
    for (int i = 0; i < digits; ++i, value /= 10) bcd |= (value % 10) << (4 * i);
    return bcd;
}

class FieldWriter {
public:
    FieldWriter& U(std::uint32_t value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    // Exactly width bytes, blank-padded.
    FieldWriter& Text(std::string_view text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes_.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
        return *this;
    }
    // Code page 1 (ISO-8859-1) and the text: registration numbers.
    FieldWriter& CodePaged(std::string_view text, std::size_t chars) { return U(1, 1).Text(text, chars); }
    // Name, Address: code page and 35 characters.
    FieldWriter& Name(std::string_view text) { return CodePaged(text, 35); }
    FieldWriter& CardNumber(std::uint8_t type, std::string_view number) { return U(type, 1).U(kGermany, 1).Text(number, 16); }
    FieldWriter& Registration(std::string_view plate) { return U(kGermany, 1).CodePaged(plate, 13); }
    // Datef: BCD yyyy mm dd.
    FieldWriter& Date(int year, int month, int day) {
        auto bcd = [](int v, int digits) { return Bcd(static_cast<std::uint32_t>(v), digits); };
        return U(bcd(year, 4), 2).U(bcd(month, 2), 1).U(bcd(day, 2), 1);
    }
    FieldWriter& Zeros(std::size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    FieldWriter& Append(ByteView data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

}  // namespace tachosynth
