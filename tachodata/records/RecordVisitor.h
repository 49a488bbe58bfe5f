#pragma once
// Walks decoded records as a tree of named values; every output format
// (text, JSON, reports) implements the visitor. The tree comes from the
// declarations alone.
#include <cstdint>
#include <string>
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
    // A value the data dictionary does not allow: why, and the field's bytes.
    virtual void Invalid(std::string_view name, std::string_view reason, ByteView raw);
    // A latitude or longitude: its stored value, the degrees (south and west
    // negative) and their text ("51.7117° N").
    virtual void Coordinate(std::string_view name, std::int64_t value, double degrees, std::string_view text);
};

// Degrees of a stored ±DDMM.M × 10 or ±DDDMM.M × 10 coordinate.
double CoordinateDegrees(std::int64_t value);
// "51.7117° N"; "E"/"W" for longitudes.
std::string CoordinateText(std::int64_t value, Unit unit);

// Absent fields and values marked "not available" are Null; numbers outside
// their range are Invalid; bytes after the known fields are "ExtraBytes" in
// hexadecimal; a record type without declaration is "RawBytes".
void VisitRecord(RecordVisitor& out, std::string_view name, const Record& record, std::string_view language);
void VisitField(RecordVisitor& out, const Field& field, std::string_view language);
// The array's header (the record type with its name) and every record.
void VisitRecordArray(RecordVisitor& out, const RecordArray& array, std::string_view language);

}  // namespace VYTachoData::records
