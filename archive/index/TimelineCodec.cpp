/*
 * Turns a DriverTimeline into bytes and back with one pair of visitors. Writer and Reader each
 * take any number of members through operator(), and each model type's Members overload feeds its
 * fields to whichever visitor it is given, so the member order listed there is the byte layout.
 * Integers and enums become zigzag varints, strings and vectors a varint count and then their
 * items, and optionals a raw presence byte and then the value. Decoding requires the leading
 * version to match and every byte to be consumed.
 */
#include "index/TimelineCodec.h"

#include <algorithm>
#include <type_traits>

namespace corvane::archive {

namespace an = corvane::analysis;
using VYTachoData::Bytes;
using VYTachoData::ByteView;

namespace {

// Written first as a zigzag varint, so version 1 takes the single byte 0x02, and DecodeTimeline
// rejects any other value.
constexpr std::uint8_t kVersion = 1;

// These lists are the format: reordering, adding or removing a member makes bytes stored earlier
// decode into the wrong members, so such a change goes with a new kVersion.
template <class A> void Members(A& a, an::Period& p) { a(p.begin, p.end, p.activity, p.crew, p.manual, p.vehicle); }
template <class A> void Members(A& a, an::Place& p) { a(p.time, p.begin, p.country, p.region, p.odometer); }
template <class A> void Members(A& a, an::Condition& c) { a(c.time, c.type); }
template <class A> void Members(A& a, an::Incident& i) { a(i.begin, i.end, i.type, i.fault, i.vehicle); }
template <class A> void Members(A& a, an::VehicleUse& v) { a(v.begin, v.end, v.registration, v.odometerBegin, v.odometerEnd); }
template <class A> void Members(A& a, an::Distance& d) { a(d.at, d.km, d.fromCard); }
template <class A> void Members(A& a, an::DriverTimeline& t) {
    a(t.id, t.name, t.cardNumber, t.cardSlot, t.periods, t.places, t.conditions, t.incidents, t.vehicles, t.distances, t.sources);
}

class Writer {
public:
    template <class... T>
    void operator()(T&... values) { (Put(values), ...); }
    Bytes Take() { return std::move(out_); }

private:
    // Seven bits per byte, low bits first, with the high bit set on every byte but the last: 300
    // becomes 0xAC 0x02.
    void Varint(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) out_.push_back(static_cast<std::uint8_t>(v | 0x80));
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void Put(std::string& s) {
        Varint(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    template <class T>
    void Put(std::optional<T>& v) {
        // One raw byte, 1 or 0, not a varint; Reader takes any nonzero byte as present.
        out_.push_back(v.has_value());
        if (v) Put(*v);
    }
    template <class T>
    void Put(std::vector<T>& items) {
        Varint(items.size());
        for (auto& item : items) Put(item);
    }
    template <class T>
    void Put(T& v) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            const auto n = static_cast<std::int64_t>(v);
            // Zigzag gives small codes to small negatives: 0 becomes 0, -1 becomes 1, 1 becomes 2
            // and -3 becomes 5, so a negative value does not grow to ten bytes.
            Varint((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63));
        } else {
            Members(*this, v);
        }
    }
    Bytes out_;
};

class Reader {
public:
    explicit Reader(ByteView in) : in_(in) {}
    template <class... T>
    void operator()(T&... values) { (Get(values), ...); }
    bool AtEnd() const { return at_ == in_.size(); }

private:
    [[noreturn]] static void Damaged() { throw std::runtime_error("a stored timeline is damaged"); }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // At most ten bytes are read, for shifts 0 to 63; a varint that runs past the end or never
        // terminates throws.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) Damaged();
            const std::uint8_t b = in_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Damaged();
    }
    std::size_t Count() {
        const std::uint64_t n = Varint();
        // Checks a damaged count before resize allocates for it. A count above the bytes left
        // cannot be genuine, since every string byte and every vector item takes at least one
        // byte.
        if (n > in_.size() - at_) Damaged();  // every item takes at least a byte
        return static_cast<std::size_t>(n);
    }
    void Get(std::string& s) {
        const std::size_t n = Count();
        s.assign(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
    }
    template <class T>
    void Get(std::optional<T>& v) {
        if (at_ >= in_.size()) Damaged();
        if (in_[at_++]) Get(v.emplace());
    }
    template <class T>
    void Get(std::vector<T>& items) {
        items.resize(Count());
        for (auto& item : items) Get(item);
    }
    template <class T>
    void Get(T& v) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            const std::uint64_t z = Varint();
            // Reverses the zigzag step: code 5 gives 2 XOR -1, which is -3.
            v = static_cast<T>(static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1));
        } else {
            Members(*this, v);
        }
    }
    ByteView in_;
    std::size_t at_ = 0;
};

}  // namespace

Bytes EncodeTimeline(const an::DriverTimeline& timeline) {
    Writer w;
    std::uint8_t version = kVersion;
    w(version);
    Members(w, const_cast<an::DriverTimeline&>(timeline));  // the writer only reads
    return w.Take();
}

an::DriverTimeline DecodeTimeline(ByteView bytes) {
    Reader r(bytes);
    std::uint8_t version = 0;
    r(version);
    if (version != kVersion) throw std::runtime_error("a stored timeline has an unknown format");
    an::DriverTimeline t;
    Members(r, t);
    // Trailing bytes mean the data does not follow this layout, so they are refused rather than
    // ignored.
    if (!r.AtEnd()) throw std::runtime_error("a stored timeline is damaged");
    // Periods whose activity code is kActivityCount or higher are dropped, so callers only see
    // known activities.
    t.periods.erase(std::remove_if(t.periods.begin(), t.periods.end(),
                                   [](const an::Period& p) { return static_cast<int>(p.activity) >= an::kActivityCount; }),
                    t.periods.end());
    return t;
}

}  // namespace corvane::archive
