#pragma once
// Record types declared as data: a record is a sequence of fields, each with
// a name from the data dictionary, a kind and a width. Decoding, text, JSON
// and synthesis all work from these declarations.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace VYTachoData::records {

struct RecordDecl;

// Text of a code in a language ("DE" selects German).
using LookupText = std::string (*)(std::int32_t code, std::string_view language);
// Text of a code that depends on the value of another field of the record.
using LookupTextIn = std::string (*)(std::int32_t code, std::int32_t context, std::string_view language);

enum class Kind : std::uint8_t {
    Number,         // big-endian unsigned integer of 1..4 bytes
    Signed,         // big-endian two's complement of 1..4 bytes
    Code,           // unsigned integer with a lookup text
    Time,           // TimeReal: seconds since 1970 (UTC)
    Bcd,            // binary coded decimal digits, shown as text
    Text,           // fixed-width characters (ISO-8859-1), trimmed
    CodePagedText,  // code-page byte, then fixed-width characters read through it
    Hex,            // octet string, shown as hexadecimal
    Record,         // a nested record type
    Repeat,         // a fixed number of a nested record type
    Bits,           // bit field of an unsigned integer shared with neighbours
    Numbers,        // a fixed number of one-byte unsigned integers
    Rest,           // octet string to the end of the record (last field only)
};

// The values the data dictionary allows for a number field, and the value
// that marks it "not available" (kNoMarker: none).
struct ValueRange {
    static constexpr std::int64_t kNoMarker = -1;
    std::int64_t min;
    std::int64_t max;
    std::int64_t notAvailable = kNoMarker;
    const char* unit = "";
};

// Units of a number shown with its meaning.
enum class Unit : std::uint8_t {
    None,
    Latitude,   // ±DDMM.M × 10
    Longitude,  // ±DDDMM.M × 10
};

struct FieldDecl {
    std::string_view name;
    Kind kind;
    std::uint16_t size;     // bytes the field reads
    std::uint16_t advance;  // bytes to the next field (0 inside a bit group)
    const RecordDecl* record = nullptr;  // Record and Repeat
    std::uint16_t count = 0;             // Repeat
    LookupText lookup = nullptr;         // Code, Bits
    std::uint8_t shift = 0;              // Bits: position of the lowest bit
    std::uint8_t width = 0;              // Bits: number of bits
    const ValueRange* range = nullptr;   // Number, Signed: what the data dictionary allows
    Unit unit = Unit::None;              // Signed: how the number reads
    LookupTextIn lookupIn = nullptr;     // Code: text given the earlier field named context
    std::string_view context{};
};

constexpr std::uint16_t SizeOf(std::span<const FieldDecl> fields) {
    std::uint16_t size = 0;
    for (const FieldDecl& f : fields) size = static_cast<std::uint16_t>(size + f.advance);
    return size;
}

struct RecordDecl {
    std::string_view name;
    std::span<const FieldDecl> fields;
    std::uint16_t size;  // bytes of the known fields
    bool open;           // the last field takes the rest of the record

    constexpr RecordDecl(std::string_view n, std::span<const FieldDecl> f)
        : name(n), fields(f), size(SizeOf(f)), open(!f.empty() && f.back().kind == Kind::Rest) {}
    // Offset of the field within the record.
    constexpr std::size_t OffsetOf(const FieldDecl& field) const {
        std::size_t offset = 0;
        for (const FieldDecl& f : fields) {
            if (&f == &field) return offset;
            offset += f.advance;
        }
        return offset;
    }
};

// Builders of field declarations.
constexpr FieldDecl Number(std::string_view name, std::uint16_t size) { return {name, Kind::Number, size, size}; }
constexpr FieldDecl Signed(std::string_view name, std::uint16_t size) { return {name, Kind::Signed, size, size}; }
constexpr FieldDecl Code(std::string_view name, std::uint16_t size, LookupText lookup) {
    return {name, Kind::Code, size, size, nullptr, 0, lookup};
}
constexpr FieldDecl Time(std::string_view name) { return {name, Kind::Time, 4, 4}; }
constexpr FieldDecl Bcd(std::string_view name, std::uint16_t size) { return {name, Kind::Bcd, size, size}; }
constexpr FieldDecl Text(std::string_view name, std::uint16_t size) { return {name, Kind::Text, size, size}; }
// size counts the code-page byte.
constexpr FieldDecl CodePaged(std::string_view name, std::uint16_t size) {
    return {name, Kind::CodePagedText, size, size};
}
constexpr FieldDecl Hex(std::string_view name, std::uint16_t size) { return {name, Kind::Hex, size, size}; }
constexpr FieldDecl Numbers(std::string_view name, std::uint16_t count) {
    return {name, Kind::Numbers, count, count, nullptr, count};
}
// A code whose text depends on an earlier field of the same record.
constexpr FieldDecl CodeIn(std::string_view name, std::uint16_t size, LookupTextIn lookup, std::string_view context) {
    FieldDecl f{name, Kind::Code, size, size};
    f.lookupIn = lookup;
    f.context = context;
    return f;
}

// A number with the range the data dictionary gives it.
constexpr FieldDecl InRange(FieldDecl f, const ValueRange& range, Unit unit = Unit::None) {
    f.range = &range;
    f.unit = unit;
    return f;
}
inline constexpr ValueRange kOdometerRange{0, 9999999, 0xFFFFFF, " km"};
// OdometerShort: km, FFFFFFh when not available.
constexpr FieldDecl Odometer(std::string_view name) { return InRange(Number(name, 3), kOdometerRange); }

// Certificates and signatures: as many bytes as the record has.
constexpr FieldDecl Rest(std::string_view name) { return {name, Kind::Rest, 0, 0}; }
constexpr FieldDecl Nested(std::string_view name, const RecordDecl& record) {
    return {name, Kind::Record, record.size, record.size, &record};
}
constexpr FieldDecl Repeat(std::string_view name, const RecordDecl& record, std::uint16_t count) {
    const auto size = static_cast<std::uint16_t>(record.size * count);
    return {name, Kind::Repeat, size, size, &record, count};
}
// A bit field of the size-byte integer at the current offset; last ends the
// group and moves on past the integer.
constexpr FieldDecl Bits(std::string_view name, std::uint16_t size, std::uint8_t shift, std::uint8_t width,
                         LookupText lookup, bool last) {
    return {name, Kind::Bits, size, static_cast<std::uint16_t>(last ? size : 0), nullptr, 0, lookup, shift, width};
}

}  // namespace VYTachoData::records

// Declares `inline constexpr RecordDecl Name` (named as in the data
// dictionary) from its fields.
#define CORVANE_RECORD(Name, ...)                                                       \
    inline constexpr ::VYTachoData::records::FieldDecl Name##Fields[] = {__VA_ARGS__}; \
    inline constexpr ::VYTachoData::records::RecordDecl Name{#Name, Name##Fields}
