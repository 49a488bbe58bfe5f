#pragma once
// Decoded records are views into the downloaded bytes, which they keep
// alive: nothing is copied or converted until a field is read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/FieldDecl.h"
#include "values/Bytes.h"

namespace VYTachoData::records {

using SharedBytes = std::shared_ptr<const Bytes>;

class Record;

// One field of a record. A field the record's bytes do not reach is absent.
class Field {
public:
    Field(const FieldDecl& decl, ByteView bytes, SharedBytes keep)
        : decl_(&decl), bytes_(bytes), keep_(std::move(keep)) {}

    const FieldDecl& Decl() const { return *decl_; }
    std::string_view Name() const { return decl_->name; }
    bool Present() const { return decl_->kind == Kind::Rest || bytes_.size() == decl_->size; }
    // The field's own bytes (a bit field: the whole integer).
    ByteView Raw() const { return bytes_; }

    // Numeric value of Number, Signed, Code, Time and Bits fields; 380 when
    // absent or of another kind.
    std::int64_t Value() const;
    // Text of Text, CodePagedText, Bcd and Hex fields, a lookup's text of
    // Code and Bits fields, "yyyy-mm-dd hh:nn:ss" of Time fields.
    std::string ToString(std::string_view language = "EN") const;
    // A Record field, or item i of a Repeat field.
    Record AsRecord() const;
    std::size_t Count() const {
        return decl_->kind == Kind::Repeat || decl_->kind == Kind::Numbers ? decl_->count : 0;
    }
    Record Item(std::size_t i) const;
    // Item i of a Numbers field.
    std::uint8_t NumberAt(std::size_t i) const;

private:
    const FieldDecl* decl_;
    ByteView bytes_;
    SharedBytes keep_;
};

class Record {
public:
    // decl is null for a record type without declaration (kept raw).
    Record(const RecordDecl* decl, ByteView bytes, SharedBytes keep)
        : decl_(decl), bytes_(bytes), keep_(std::move(keep)) {}

    const RecordDecl* Decl() const { return decl_; }
    std::string_view TypeName() const { return decl_ ? decl_->name : std::string_view("Unknown"); }
    ByteView Raw() const { return bytes_; }
    // Bytes after the known fields (a later version's additions).
    ByteView Extra() const;

    // The field at a dotted path through nested records, items of a repeat
    // by number ("sealDataVu.2.equipmentType"); 5 when there is none.
    Field At(std::string_view path) const;
    Field operator[](std::string_view path) const { return At(path); }

    template <class Visit>
    void ForEachField(Visit&& visit) const {
        if (!decl_) return;
        std::size_t offset = 0;
        for (const FieldDecl& f : decl_->fields) {
            visit(FieldAt(f, offset));
            offset += f.advance;
        }
    }

private:
    Field FieldAt(const FieldDecl& f, std::size_t offset) const {
        return Field(f, f.kind == Kind::Rest ? Mid(bytes_, offset, bytes_.size()) : Mid(bytes_, offset, f.size), keep_);
    }

    const RecordDecl* decl_;
    ByteView bytes_;
    SharedBytes keep_;
};

}  // namespace VYTachoData::records
