#include "CardDriverActivity.h"

#include <algorithm>
#include <string>

#include "values/ByteCursor.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

// The buffer after the two pointers; offsets wrap at its end.
class Ring {
public:
    explicit Ring(ByteView buffer) : buffer_(buffer) {}

    std::size_t Size() const { return buffer_.size(); }
    std::size_t Wrap(std::size_t offset) const { return offset % buffer_.size(); }
    // n bytes from offset, continuing at the start where the buffer ends.
    Bytes Read(std::size_t offset, std::size_t n) const {
        Bytes out;
        out.reserve(n);
        for (offset = Wrap(offset); n > 0;) {
            const std::size_t chunk = std::min(n, buffer_.size() - offset);
            out.insert(out.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset),
                       buffer_.begin() + static_cast<std::ptrdiff_t>(offset + chunk));
            offset = Wrap(offset + chunk);
            n -= chunk;
        }
        return out;
    }

private:
    ByteView buffer_;
};

// The day's presence counter (body bytes 5-6) as a decimal number; -1 when a
// digit is not decimal or the body is too short to hold it.
int PresenceCounter(ByteView body) {
    if (body.size() < 6) return -1;
    int value = 0;
    for (std::uint8_t byte : body.subspan(4, 2)) {
        for (int nibble : {byte >> 4, byte & 0x0F}) {
            if (nibble > 9) return -1;
            value = value * 10 + nibble;
        }
    }
    return value;
}

}  // namespace

void CardActivityDailyRecord::setValue(ByteView body) {
    ByteCursor c(body);
    c.ScalarInto(*date_, 4);
    c.Into(*counter_, DailyPresenceCounter::kWidth);
    c.ScalarInto(*distance_, 2);
    while (c.Remaining() >= ActivityChangeInfo::kWidth) changes_->Add(c.Take(ActivityChangeInfo::kWidth));
}

void CardDriverActivity::Decode(ByteView raw) {
    constexpr std::size_t kHeader = 4;
    ByteCursor c(raw);
    const auto oldest = static_cast<std::size_t>(c.Int(2));
    const auto newest = static_cast<std::size_t>(c.Int(2));
    const Ring ring(Mid(raw, 4, raw.size()));
    if (ring.Size() == 0) return;

    std::size_t position = ring.Wrap(oldest);
    // A chain of records never spans more than the buffer once; reading on
    // would only repeat it (a newest pointer outside the buffer is never met).
    std::size_t consumed = 0;
    int previous = -1;
    for (bool last = false; !last && consumed < ring.Size();) {
        last = position == newest;
        const Bytes header = ring.Read(position, kHeader);
        position = ring.Wrap(position + kHeader);
        consumed += kHeader;
        const std::size_t length = static_cast<std::size_t>(header[2] << 8 | header[3]);
        if (length == 0) continue;
        if (length < kHeader || length - kHeader > ring.Size())
            throw TachoError(kInvalidPropertyValue, "day record of " + std::to_string(length) + " bytes");
        const Bytes body = ring.Read(position, length - kHeader);
        position = ring.Wrap(position + body.size());
        consumed += body.size();

        const int counter = PresenceCounter(body);
        if (!(previous < 0 || counter == previous + 1 || (previous == 0 && counter == 0))) break;
        Add(body);
        previous = counter == 9999 ? 0 : counter;
    }
}

}  // namespace VYTachoData
