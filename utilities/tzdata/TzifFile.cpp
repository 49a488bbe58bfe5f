/*
 * Reads only the parts of a TZif buffer that give a zone's present rules. It checks and measures
 * the first header and its 32-bit block. A version 1 file ends there, with its last local time
 * type. Later versions also need the second header, its 64-bit block and the newline-framed rule
 * text that follows.
 */
#include "tzdata/TzifFile.h"

#include <algorithm>
#include <array>

namespace VYUtilities {

namespace {

// Magic, version byte, fifteen reserved bytes, then six 32-bit counts at offsets 20 to 40.
constexpr std::size_t kHeaderSize = 44;

struct Header {
    char version = 0;
    std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t pos) {
    return std::uint32_t{b[pos]} << 24 | std::uint32_t{b[pos + 1]} << 16 | std::uint32_t{b[pos + 2]} << 8 | b[pos + 3];
}

std::optional<Header> ReadHeader(std::span<const std::uint8_t> b, std::size_t pos) {
    if (b.size() < kHeaderSize || pos > b.size() - kHeaderSize) return std::nullopt;
    if (!std::equal(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos) + 4,
                    std::array<std::uint8_t, 4>{'T', 'Z', 'i', 'f'}.begin())) {
        return std::nullopt;
    }
    Header h;
    h.version = static_cast<char>(b[pos + 4]);
    h.isutcnt = Be32(b, pos + 20);
    h.isstdcnt = Be32(b, pos + 24);
    h.leapcnt = Be32(b, pos + 28);
    h.timecnt = Be32(b, pos + 32);
    h.typecnt = Be32(b, pos + 36);
    h.charcnt = Be32(b, pos + 40);
    // Indicator arrays must be absent or hold one entry per type, and with no types or no
    // designation bytes no local time type can be named.
    if (h.typecnt == 0 || h.charcnt == 0 || (h.isutcnt != 0 && h.isutcnt != h.typecnt) ||
        (h.isstdcnt != 0 && h.isstdcnt != h.typecnt)) {
        return std::nullopt;
    }
    return h;
}

// Size of the data block after a header, for 4- or 8-byte times. The counts
// are at most 2^32 each, so the sum cannot overflow 64 bits.
std::uint64_t DataSize(const Header& h, std::uint64_t timeSize) {
    // Example: timecnt 2, typecnt 1, charcnt 4, nothing else, 4-byte times gives 8 + 2 + 6 + 4 =
    // 20 bytes.
    return h.timecnt * timeSize + h.timecnt + h.typecnt * 6 + h.charcnt + h.leapcnt * (timeSize + 4) + h.isstdcnt +
           h.isutcnt;
}

// The local time type in use after the last transition (type 0 without transitions).
std::optional<TzifInfo> LastType(std::span<const std::uint8_t> b, std::size_t pos, const Header& h,
                                 std::uint64_t timeSize) {
    std::uint64_t type = 0;
    const std::uint64_t types = pos + h.timecnt * timeSize;
    // One type index byte per transition follows the times, and the last of them names the type in
    // force.
    if (h.timecnt > 0) type = b[types + h.timecnt - 1];
    if (type >= h.typecnt) return std::nullopt;
    // A type record is six bytes: a 32-bit UTC offset, a DST flag, then the index of its
    // designation in the bytes after the records.
    const std::uint64_t record = types + h.timecnt + type * 6;
    const std::uint64_t chars = types + h.timecnt + h.typecnt * 6;
    const std::uint64_t desig = b[record + 5];
    if (desig >= h.charcnt) return std::nullopt;
    const auto first = b.begin() + static_cast<std::ptrdiff_t>(chars + desig);
    const auto last = b.begin() + static_cast<std::ptrdiff_t>(chars + h.charcnt);
    const auto nul = std::find(first, last, std::uint8_t{0});
    if (nul == last) return std::nullopt;
    TzifInfo info;
    info.lastUtoff = static_cast<std::int32_t>(Be32(b, record));
    info.lastAbbrev.assign(first, nul);
    return info;
}

}  // namespace

std::optional<TzifInfo> ParseTzif(std::span<const std::uint8_t> b) {
    auto h1 = ReadHeader(b, 0);
    if (!h1) return std::nullopt;
    // The whole first block must fit before anything in it is read, which keeps every read in
    // LastType inside the buffer.
    const std::uint64_t v1End = kHeaderSize + DataSize(*h1, 4);
    if (v1End > b.size()) return std::nullopt;
    // A NUL version byte marks version 1, which carries no rule text.
    if (h1->version == 0) return LastType(b, kHeaderSize, *h1, 4);

    auto h2 = ReadHeader(b, v1End);
    if (!h2) return std::nullopt;
    const std::uint64_t v2Data = v1End + kHeaderSize;
    const std::uint64_t v2End = v2Data + DataSize(*h2, 8);
    if (v2End > b.size()) return std::nullopt;
    auto info = LastType(b, v2Data, *h2, 8);
    if (!info) return std::nullopt;
    // The footer: a newline, the rule text, a newline.
    const auto rest = b.subspan(v2End);
    if (rest.size() < 2 || rest.front() != '\n') return std::nullopt;
    const auto end = std::find(rest.begin() + 1, rest.end(), std::uint8_t{'\n'});
    if (end == rest.end()) return std::nullopt;
    info->footer.assign(rest.begin() + 1, end);
    return info;
}

}  // namespace VYUtilities
