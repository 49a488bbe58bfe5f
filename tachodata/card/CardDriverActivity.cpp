#include "CardDriverActivity.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

constexpr std::size_t kHeader = 4;
// Header, date, presence counter and distance.
constexpr std::size_t kShortestRecord = kHeader + 8;

struct DayRecord {
    std::size_t offset;  // in the ring
    std::size_t length;  // of the whole record
    std::size_t previousLength;
    Bytes body;
    int counter;
};

// The record at offset, when it reads as a day record.
std::optional<DayRecord> RecordAt(const Ring& ring, std::size_t offset) {
    const Bytes header = ring.Read(offset, kHeader);
    const std::size_t length = static_cast<std::size_t>(header[2] << 8 | header[3]);
    if (length < kShortestRecord || length > ring.Size()) return std::nullopt;
    DayRecord r{offset, length, static_cast<std::size_t>(header[0] << 8 | header[1]),
                ring.Read(offset + kHeader, length - kHeader), 0};
    r.counter = PresenceCounter(r.body);
    return r;
}

// The presence counter runs on by one a day, from 9999 to 0; a counter that
// is not decimal says nothing.
bool Follows(const DayRecord& before, const DayRecord& after) {
    return before.counter < 0 || after.counter < 0 || after.counter == (before.counter + 1) % 10000 ||
           (before.counter == 0 && after.counter == 0);
}

std::int32_t DateOf(const DayRecord& r) {
    return static_cast<std::int32_t>(r.body[0] << 24 | r.body[1] << 16 | r.body[2] << 8 | r.body[3]);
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
    ByteCursor c(raw);
    const auto oldest = static_cast<std::size_t>(c.Int(2));
    const auto newest = static_cast<std::size_t>(c.Int(2));
    const ByteView buffer = Mid(raw, kHeader, raw.size());
    // A card that never recorded a day.
    if (std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; })) return;
    const Ring ring(buffer);

    // Back from the newest day while each record is the length its successor
    // names and the day before it; the chain never spans more than the buffer.
    std::vector<DayRecord> back;
    std::size_t bytes = 0;
    bool whole = false;
    for (auto r = newest < ring.Size() ? RecordAt(ring, newest) : std::nullopt; r;) {
        if (!back.empty() && (r->length != back.back().previousLength || !Follows(*r, back.back()))) break;
        if ((bytes += r->length) > ring.Size()) break;
        back.push_back(std::move(*r));
        const DayRecord& day = back.back();
        if (day.offset == oldest || day.previousLength == 0) {
            whole = true;
            break;
        }
        r = RecordAt(ring, ring.Wrap(day.offset + ring.Size() - day.previousLength % ring.Size()));
    }

    // Forward from the oldest day up to where the backward chain begins (or
    // the newest record, when even that one does not read).
    std::vector<DayRecord> forward;
    std::size_t position = oldest;
    const std::size_t meet = back.empty() ? newest : back.back().offset;
    if (!whole && oldest < ring.Size()) {
        while (position != meet) {
            auto r = RecordAt(ring, position);
            if (!r || (!forward.empty() && !Follows(forward.back(), *r))) break;
            // The record must end before the backward chain begins.
            if (meet < ring.Size() && r->length > ring.Wrap(meet + ring.Size() - position)) break;
            if ((bytes += r->length) > ring.Size()) break;
            position = ring.Wrap(position + r->length);
            forward.push_back(std::move(*r));
        }
        // Both chains meet: only a record's previous length was wrong.
        whole = position == meet && !back.empty();
    }
    if (!whole) {
        ActivityDamage d;
        d.from = kHeader + (forward.empty() ? ring.Wrap(oldest) : position);
        // Without a newest record, up to the oldest: the newest lies in there.
        d.to = kHeader + (back.empty() ? ring.Wrap(oldest) : meet);
        if (!forward.empty()) d.lastDayBefore = DateOf(forward.back());
        if (!back.empty()) d.firstDayAfter = DateOf(back.back());
        d.start = ring.Read(d.from - kHeader, std::min<std::size_t>(16, ring.Size()));
        damage_ = std::move(d);
    }
    for (const DayRecord& day : forward) Add(day.body);
    for (auto day = back.rbegin(); day != back.rend(); ++day) Add(day->body);
}

std::string ActivityDamage::Reason() const {
    auto date = [](std::int32_t time) {
        TimeReal t;
        t.setValue(time);
        return t.ToString("yyyy-mm-dd");
    };
    std::string reason = "day records damaged from byte " + std::to_string(from) + " to byte " + std::to_string(to) +
                         " of the buffer: days ";
    if (lastDayBefore != 0) reason += "after " + date(lastDayBefore) + (firstDayAfter != 0 ? " and " : "");
    if (firstDayAfter != 0) reason += "before " + date(firstDayAfter);
    if (lastDayBefore == 0 && firstDayAfter == 0) reason += "of the whole buffer";
    return reason + " are lost";
}

}  // namespace VYTachoData
