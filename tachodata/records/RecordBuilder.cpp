/*
 * Builds one record's bytes from its declaration. Each setter resolves a dotted path with Locate
 * to a field and its offset. It then encodes the value the way Field decodes it: big-endian
 * numbers, blank-padded text and BCD digit pairs. Setters return the builder so calls can chain,
 * and Result gives the bytes written so far.
 */
#include "records/RecordBuilder.h"

#include <algorithm>
#include <string>

#include "records/FieldPath.h"
#include "values/TachoError.h"

namespace VYTachoData::records {

RecordBuilder::RecordBuilder(const RecordDecl& decl, std::uint8_t fill) : decl_(decl), bytes_(decl.size, fill) {}

RecordBuilder& RecordBuilder::Set(std::string_view path, std::int64_t value) {
    const FieldLocation at = Locate(decl_, path);
    const FieldDecl& f = *at.field;
    std::uint8_t* out = bytes_.data() + at.offset;
    if (f.kind == Kind::Bits) {
        std::uint32_t whole = 0;
        // A bit field shares its integer with other fields, so the current bytes are read back and
        // only the masked bits are replaced; shift 15 and width 1 give the mask 0x8000.
        for (std::size_t i = 0; i < f.size; ++i) whole = whole << 8 | out[i];
        const std::uint32_t mask = ((1u << f.width) - 1) << f.shift;
        whole = (whole & ~mask) | ((static_cast<std::uint32_t>(value) << f.shift) & mask);
        value = whole;
    } else if (f.kind != Kind::Number && f.kind != Kind::Signed && f.kind != Kind::Code && f.kind != Kind::Time) {
        throw TachoError(kInvalidProcedureCall, std::string(path) + " is not a number");
    }
    // Low byte last, and only the field's size in bytes is written. A negative value therefore
    // lands as two's complement (-5000 in three bytes is FF EC 78), and higher bytes are dropped.
    for (std::size_t i = f.size; i-- > 0; value >>= 8) out[i] = static_cast<std::uint8_t>(value & 0xFF);
    return *this;
}

RecordBuilder& RecordBuilder::SetText(std::string_view path, std::string_view text) {
    const FieldLocation at = Locate(decl_, path);
    const FieldDecl& f = *at.field;
    std::uint8_t* out = bytes_.data() + at.offset;
    std::size_t width = f.size;
    if (f.kind == Kind::Bcd) {
        for (std::size_t i = 0; i < width; ++i) {
            // Digits past the text's end become 0, and a character's low four bits are taken, so
            // "2023" in two bytes gives 0x20 0x23.
            const auto digit = [&](std::size_t k) { return k < text.size() ? (text[k] - '0') & 15 : 0; };
            out[i] = static_cast<std::uint8_t>(digit(2 * i) << 4 | digit(2 * i + 1));
        }
        return *this;
    }
    if (f.kind == Kind::CodePagedText) {
        *out++ = 1;
        --width;
    } else if (f.kind != Kind::Text) {
        throw TachoError(kInvalidProcedureCall, std::string(path) + " is not a text");
    }
    // Blanks go in first, then at most width characters, so longer text is cut.
    std::fill_n(out, width, ' ');
    std::copy_n(text.begin(), std::min(width, text.size()), out);
    return *this;
}

RecordBuilder& RecordBuilder::SetBytes(std::string_view path, ByteView bytes) {
    const FieldLocation at = Locate(decl_, path);
    if (at.field->kind == Kind::Rest) {
        // The open last field replaces everything from its offset on, so the record grows or
        // shrinks to fit the given bytes.
        bytes_.resize(at.offset);
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    if (bytes.size() != at.field->size)
        throw TachoError(kInvalidProcedureCall, std::string(path) + " takes " + std::to_string(at.field->size) + " bytes");
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at.offset));
    return *this;
}

}  // namespace VYTachoData::records
