/*
 * Converts Tzi and TransitionRule to and from their little-endian byte layout: three 32-bit
 * biases, then two rules of eight 16-bit words each. Reader walks a span with a cursor and yields
 * zeros past its end, so short values decode without error. Writer fills a zero-initialised
 * 44-byte array in the same field order, so a full-length Decode reads back what Encode wrote.
 */
#include "converter/TimeZoneRecord.h"

namespace VYUtilities {

namespace {

// Little-endian fields; bytes beyond the end read as zeros.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::uint32_t Next(std::size_t width) {
        std::uint32_t v = 0;
        // The cursor advances even past the end, so every later field also reads as zero.
        for (std::size_t i = 0; i < width; ++i, ++pos) {
            // Byte i is shifted by 8·i; e.g. 2C 01 gives 0x012C, 300.
            if (pos < bytes.size()) v |= std::uint32_t{bytes[pos]} << (8 * i);
        }
        return v;
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Next(2)); }
    TransitionRule Rule() {
        TransitionRule r;
        for (std::uint16_t* w : {&r.wYear, &r.wMonth, &r.wDayOfWeek, &r.wDay, &r.wHour, &r.wMinute,
                                 &r.wSecond, &r.wMilliseconds}) {
            *w = Word();
        }
        return r;
    }
};

struct Writer {
    std::array<std::uint8_t, Tzi::kSize> bytes{};
    std::size_t pos = 0;
    void Put(std::uint32_t v, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes[pos++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Rule(const TransitionRule& r) {
        for (std::uint16_t w : {r.wYear, r.wMonth, r.wDayOfWeek, r.wDay, r.wHour, r.wMinute, r.wSecond,
                                r.wMilliseconds}) {
            Put(w, 2);
        }
    }
};

}  // namespace

TransitionRule TransitionRule::Decode(std::span<const std::uint8_t> bytes) { return Reader{bytes}.Rule(); }

Tzi Tzi::Decode(std::span<const std::uint8_t> bytes) {
    Reader r{bytes};
    Tzi tzi;
    // The cast makes high unsigned values negative: C4 FF FF FF reads as -60.
    tzi.Bias = static_cast<std::int32_t>(r.Next(4));
    tzi.StandardBias = static_cast<std::int32_t>(r.Next(4));
    tzi.DaylightBias = static_cast<std::int32_t>(r.Next(4));
    // StandardDate comes first at byte 12, DaylightDate at 28, matching kStandardDateAt and
    // kDaylightDateAt.
    tzi.StandardDate = r.Rule();
    tzi.DaylightDate = r.Rule();
    return tzi;
}

std::array<std::uint8_t, Tzi::kSize> Tzi::Encode() const {
    Writer w;
    // 12 bytes of biases plus two 16-byte rules fill exactly the 44 bytes of the array.
    w.Put(static_cast<std::uint32_t>(Bias), 4);
    w.Put(static_cast<std::uint32_t>(StandardBias), 4);
    w.Put(static_cast<std::uint32_t>(DaylightBias), 4);
    w.Rule(StandardDate);
    w.Rule(DaylightDate);
    return w.bytes;
}

}  // namespace VYUtilities
