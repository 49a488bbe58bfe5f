#pragma once
// Walks decoded records as a tree of named values; every output format
// (text, JSON, reports) implements the visitor. The tree comes from the
// declarations alone.
#include <cstdint>
#include <string_view>

#include "records/Record.h"
#include "records/RecordArray.h"

namespace VYTachoData::records {

class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    virtual void Begin(std::string_view name) = 0;
    virtual void End() = 0;
    virtual void BeginList(std::string_view name) = 0;
    virtual void EndList() = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Number(std::string_view name, std::int64_t value) = 0;
    // A coded value with its text (lookups, times).
    virtual void Code(std::string_view name, std::int64_t value, std::string_view text) = 0;
    virtual void Null(std::string_view name) = 0;
};

// Absent fields are Null; bytes after the known fields are "ExtraBytes" in
// hexadecimal; a record type without declaration is "RawBytes".
void VisitRecord(RecordVisitor& out, std::string_view name, const Record& record, std::string_view language);
void VisitField(RecordVisitor& out, const Field& field, std::string_view language);
// The array's header (the record type with its name) and every record.
void VisitRecordArray(RecordVisitor& out, const RecordArray& array, std::string_view language);

}  // namespace VYTachoData::records
