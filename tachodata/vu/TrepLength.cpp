// Length of an unprefixed block from the counts inside it.
#include "vu/Vu.h"

namespace VYTachoData {
namespace {

// Big-endian count of width bytes at offset; 0 when the data ends before it.
class Counts {
public:
    Counts(ByteView data, std::size_t start) : data_(data), start_(start) {}
    // at is relative to the block start. A count that lies past the data reads as 0, so a cut
    // block gets its minimum length and the walk's Mid trims it.
    std::int64_t operator()(std::int64_t at, std::size_t width) const {
        const std::size_t offset = start_ + static_cast<std::size_t>(at);
        if (offset >= data_.size() || data_.size() - offset < width) return 0;
        std::int64_t value = 0;
        // Big-endian: bytes 01h 02h give 258.
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | data_[offset + i];
        return value;
    }

private:
    ByteView data_;
    std::size_t start_;
};

}  // namespace

// Each case adds a fixed part to each count times its record width, and later counts sit at
// offsets that depend on earlier counts.
std::int64_t Vu::GetTrepLength(ByteView data, std::size_t offset) {
    if (offset >= data.size() || data[offset] != 0x76) throw TachoError(kInvalidFileFormat, "block does not start with 76h");
    if (offset + 1 >= data.size()) throw TachoError(kInvalidFileFormat, "block without TREP number");
    const Counts count(data, offset);
    switch (data[offset + 1]) {
        case 0x01: {
            const std::int64_t n = count(493, 1);
            const std::int64_t m = count(494 + 98 * n, 1);
            // With 2 locks and 3 controls, the control count sits at 494 + 196 = 690 and the
            // length is 623 + 196 + 93 = 912.
            return 623 + 98 * n + 31 * m;
        }
        case 0x02: {
            // Counts are read in the order Activity::setValue reads its lists, with widths 2, 2, 1
            // and 2; the steps 2 and 5 are ActivityChangeInfo::kWidth and
            // SpecificConditionRecord::kWidth.
            const std::int64_t a = count(9, 2);
            const std::int64_t b = count(11 + 129 * a, 2);
            const std::int64_t c = count(13 + 129 * a + 2 * b, 1);
            const std::int64_t d = count(14 + 129 * a + 2 * b + 28 * c, 2);
            return 144 + 129 * a + 2 * b + 28 * c + 5 * d;
        }
        case 0x03: {
            // As EventsAndFaults decodes it: a count byte of FFh means no records.
            auto records = [&count](std::int64_t at) {
                const std::int64_t n = count(at, 1);
                return n == 0xFF ? 0 : n;
            };
            const std::int64_t a = records(2);
            const std::int64_t b = records(3 + 82 * a);
            const std::int64_t c = records(13 + 82 * a + 83 * b);
            const std::int64_t d = records(14 + 82 * a + 83 * b + 31 * c);
            // With every count 0 or FFh, the block is 143 bytes.
            return 143 + 82 * a + 83 * b + 31 * c + 98 * d;
        }
        case 0x04: return 132 + 64 * count(2, 2);
        case 0x05: return 267 + 167 * count(138, 1);
        case 0x11: return 19 + 58 * count(17, 2);
        case 0x12: return 3 + 485 * count(2, 1);
        case 0x13: return 34 + 58 * count(32, 2);
        case 0x14: return 4 + 5 * count(2, 2);
        case 0x15: return 4 + 65 * count(2, 2);
        // Only the TREP numbers listed above have a known length; BlockWalk passes this error to
        // its caller.
        default: throw TachoError(kInvalidFileFormat, "no length known for this TREP");
    }
}

}  // namespace VYTachoData
