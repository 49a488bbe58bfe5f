#pragma once
// Writes a record from its declaration, field by field (synthetic data and
// tests): what the reader decodes is what the writer wrote.
#include <cstdint>
#include <string_view>

#include "records/FieldDecl.h"
#include "values/Bytes.h"

namespace VYTachoData::records {

class RecordBuilder {
public:
    // Every byte starts as fill.
    explicit RecordBuilder(const RecordDecl& decl, std::uint8_t fill = 0);

    // Numbers, codes, times and bit fields.
    RecordBuilder& Set(std::string_view path, std::int64_t value);
    // Text fields padded with blanks (code page 1 for code-paged text); BCD
    // fields take their digits.
    RecordBuilder& SetText(std::string_view path, std::string_view text);
    // Exactly the field's width of bytes; any number for the open last field.
    RecordBuilder& SetBytes(std::string_view path, ByteView bytes);

    const Bytes& Result() const { return bytes_; }

private:
    const RecordDecl& decl_;
    Bytes bytes_;
};

}  // namespace VYTachoData::records
