/*
 * Decodes a record's fields only when they are read, working from a byte view. Field::Value turns
 * big-endian bytes into numbers. Field::ToString picks a text form by the field's kind. Record::At
 * resolves a dotted path with Locate and then slices out that field's bytes. Nested records and
 * repeat items are new Record views over sub-ranges that share the same keep-alive buffer. Reading
 * an absent field's value throws, while its text is empty.
 */
#include "records/Record.h"
#include "values/DisplayText.h"

#include "records/FieldPath.h"

#include "values/TachoError.h"
#include "values/TimeReal.h"
#include "values/modConvert.h"

namespace VYTachoData::records {
namespace {

// Most significant byte first: {0x01, 0xE2, 0x40} gives 123456.
std::uint32_t BigEndian(ByteView bytes) {
    std::uint32_t value = 0;
    for (std::uint8_t b : bytes) value = value << 8 | b;
    return value;
}

// Two digits per byte, high nibble first. A nibble above 9 is shown as 0, so 0x20 0x23 reads
// "2023".
std::string BcdDigits(ByteView bytes) {
    std::string digits;
    digits.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        digits.push_back(static_cast<char>('0' + (b >> 4 > 9 ? 0 : b >> 4)));
        digits.push_back(static_cast<char>('0' + ((b & 15) > 9 ? 0 : b & 15)));
    }
    return digits;
}

}  // namespace

std::int64_t Field::Value() const {
    // Absent means the record's bytes stopped before the field ended, as in a record shorter than
    // its declaration.
    if (!Present()) throw TachoError(kInvalidPropertyValue, std::string(Name()) + " beyond the end of the record");
    switch (decl_->kind) {
        case Kind::Number:
        case Kind::Code:
        case Kind::Time:
            return BigEndian(bytes_);
        case Kind::Signed: {
            const std::uint32_t raw = BigEndian(bytes_);
            const unsigned bits = 8 * static_cast<unsigned>(bytes_.size());
            const std::int64_t value = raw;
            // Two's complement over the field's own width: a 3-byte raw 0xFFEC78 has its top bit
            // set, so 2^24 is subtracted, giving -5000.
            return bits < 64 && raw >> (bits - 1) ? value - (std::int64_t{1} << bits) : value;
        }
        case Kind::Bits:
            // The field is a run of width bits placed shift bits up inside the whole integer; with
            // shift 15 and width 1, 0x8000 gives 1.
            return (BigEndian(bytes_) >> decl_->shift) & ((1u << decl_->width) - 1);
        default:
            throw TachoError(kInvalidPropertyValue, std::string(Name()) + " is not a number");
    }
}

std::string Field::ToString(std::string_view language) const {
    if (!Present()) return {};
    switch (decl_->kind) {
        case Kind::Text:
            return DisplayText(bytes_);
        case Kind::CodePagedText:
            return DisplayText(bytes_.subspan(1), bytes_[0]);
        case Kind::Bcd:
            return BcdDigits(bytes_);
        case Kind::Hex:
        case Kind::Rest:
        case Kind::Numbers:
            return modConvert::StringToHex(bytes_);
        case Kind::Code:
        case Kind::Bits:
            if (decl_->lookup) return decl_->lookup(static_cast<std::int32_t>(Value()), language);
            // Without its record, the field it depends on is not known.
            if (decl_->lookupIn) return decl_->lookupIn(static_cast<std::int32_t>(Value()), -1, language);
            // Code and Bits fields with no lookup of either sort fall back to the decimal number.
            return std::to_string(Value());
        case Kind::Time: {
            TimeReal time;
            // TimeReal takes a signed 32-bit value, so the unsigned seconds pass through uint32
            // and are reinterpreted bit for bit.
            time.setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(Value())));
            return time.ToString("yyyy-mm-dd hh:nn:ss");
        }
        case Kind::Number:
        case Kind::Signed:
            return std::to_string(Value());
        case Kind::Record:
        case Kind::Repeat:
            return modConvert::StringToHex(bytes_);
    }
    return {};
}

Record Field::AsRecord() const {
    if (decl_->kind != Kind::Record) throw TachoError(kInvalidProcedureCall, std::string(Name()) + " is not a record");
    return Record(decl_->record, bytes_, keep_);
}

Record Field::Item(std::size_t i) const {
    if (decl_->kind != Kind::Repeat || i >= decl_->count)
        throw TachoError(kSubscriptOutOfRange, std::string(Name()) + " has no item " + std::to_string(i));
    // Item i starts i record sizes into the repeat's bytes; an index at or beyond count throws
    // before any slicing.
    return Record(decl_->record, Mid(bytes_, i * decl_->record->size, decl_->record->size), keep_);
}

std::uint8_t Field::NumberAt(std::size_t i) const {
    if (decl_->kind != Kind::Numbers || i >= bytes_.size())
        throw TachoError(kSubscriptOutOfRange, std::string(Name()) + " has no item " + std::to_string(i));
    return bytes_[i];
}

ByteView Record::Extra() const {
    // An open declaration ends in a field that takes every remaining byte, so nothing counts as
    // extra.
    if (decl_ && decl_->open) return {};
    // A raw record (null declaration) has no known fields, so all of its bytes are extra.
    const std::size_t known = decl_ ? decl_->size : 0;
    return bytes_.size() > known ? bytes_.subspan(known) : ByteView{};
}

Field Record::At(std::string_view path) const {
    if (!decl_) throw TachoError(kInvalidProcedureCall, "a record kept raw has no field " + std::string(path));
    // Locate gives the field's declaration and its byte offset from this record's start, reaching
    // into nested records and repeat items.
    const FieldLocation at = Locate(*decl_, path);
    return FieldAt(*at.field, at.offset);
}

}  // namespace VYTachoData::records
