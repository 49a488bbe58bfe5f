/*
 * Turns decoded records into calls on a RecordVisitor. VisitRecordArray emits the array's header
 * and then each record. VisitRecord walks the declared fields in order, and VisitField picks the
 * call from the field's kind, checking ranges and "not available" markers on numbers. Fields whose
 * lookup depends on another field get that field's value from the same record. Coordinates stored
 * as degrees and tenths of minutes are turned into decimal degrees and hemisphere text.
 */
#include "records/RecordVisitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "values/modConvert.h"

namespace VYTachoData::records {

// Default form: a nested group holding the reason and the field's bytes in hexadecimal, so
// visitors without their own handling still show the bad value.
void RecordVisitor::Invalid(std::string_view name, std::string_view reason, ByteView raw) {
    Begin(name);
    Text("Invalid", reason);
    Text("Raw", modConvert::StringToHex(raw));
    End();
}

// The default drops the degrees and reports the stored value and its text as a code.
void RecordVisitor::Coordinate(std::string_view name, std::int64_t value, double, std::string_view text) {
    Code(name, value, text);
}

double CoordinateDegrees(std::int64_t value) {
    const std::int64_t magnitude = value < 0 ? -value : value;
    // The thousands are whole degrees and the last three digits are minutes times ten; dividing
    // those by 600 gives degrees, so 51426 gives 51 + 426/600 = 51.71.
    const double degrees = static_cast<double>(magnitude / 1000) + static_cast<double>(magnitude % 1000) / 600.0;
    return value < 0 ? -degrees : degrees;
}

std::string CoordinateText(std::int64_t value, Unit unit) {
    // Zero counts as north or east.
    const char* hemisphere = unit == Unit::Latitude ? (value < 0 ? "S" : "N") : (value < 0 ? "W" : "E");
    char text[32];
    // Four decimals and a degree sign, with the sign moved into the hemisphere letter: -51426 as a
    // latitude gives "51.7100° S".
    std::snprintf(text, sizeof text, "%.4f\u00B0 %s", std::fabs(CoordinateDegrees(value)), hemisphere);
    return text;
}

namespace {

// Why a number is not one the data dictionary allows; empty when it is.
std::string RangeProblem(const FieldDecl& d, std::int64_t value) {
    const ValueRange& r = *d.range;
    if (value < r.min || value > r.max)
        return std::to_string(value) + " outside " + std::to_string(r.min) + ".." + std::to_string(r.max) + r.unit;
    // Only coordinates check minutes: 51650 holds 65.0 minutes and is reported as above 59.9.
    const std::int64_t minutesTimesTen = (value < 0 ? -value : value) % 1000;
    if (d.unit != Unit::None && minutesTimesTen >= 600)
        return std::to_string(value) + ": minutes " + std::to_string(minutesTimesTen / 10) + "." +
               std::to_string(minutesTimesTen % 10) + " above 59.9";
    return {};
}

// The marker that fills every bit of the field.
bool AllBitsSet(ByteView raw) {
    return std::all_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b == 0xFF; });
}

void VisitNumber(RecordVisitor& out, const Field& field) {
    const FieldDecl& d = field.Decl();
    const std::int64_t value = field.Value();
    // Without a range, every value is a plain number.
    if (!d.range) return out.Number(d.name, value);
    // The "not available" marker is tested before the range, so it comes out Null even when it
    // lies outside min..max.
    if (value == d.range->notAvailable) return out.Null(d.name);
    if (const std::string problem = RangeProblem(d, value); !problem.empty())
        return out.Invalid(d.name, problem, field.Raw());
    // A value becomes a Coordinate only after the range and minute checks have passed.
    if (d.unit != Unit::None) return out.Coordinate(d.name, value, CoordinateDegrees(value), CoordinateText(value, d.unit));
    out.Number(d.name, value);
}

}  // namespace

void VisitField(RecordVisitor& out, const Field& field, std::string_view language) {
    const FieldDecl& d = field.Decl();
    // This check comes before any Value call, which would throw on an absent field.
    if (!field.Present()) return out.Null(d.name);
    switch (d.kind) {
        case Kind::Number:
        case Kind::Signed:
            return VisitNumber(out, field);
        case Kind::Code:
        case Kind::Bits:
        case Kind::Time:
            // TimeReal FFFFFFFFh: not available.
            if (d.kind == Kind::Time && AllBitsSet(field.Raw())) return out.Null(d.name);
            // Codes and bit fields with no lookup become plain numbers; times always carry their
            // formatted text.
            if (!d.lookup && !d.lookupIn && d.kind != Kind::Time) return out.Number(d.name, field.Value());
            return out.Code(d.name, field.Value(), field.ToString(language));
        case Kind::Bcd:
        case Kind::Text:
        case Kind::CodePagedText:
        case Kind::Hex:
        case Kind::Rest:
            return out.Text(d.name, field.ToString(language));
        case Kind::Numbers:
            out.BeginList(d.name);
            // One unnamed list item per byte.
            for (std::size_t i = 0; i < field.Count(); ++i) out.Number("", field.NumberAt(i));
            return out.EndList();
        case Kind::Record:
            return VisitRecord(out, d.name, field.AsRecord(), language);
        case Kind::Repeat:
            out.BeginList(d.name);
            // Each item is named after its record declaration.
            for (std::size_t i = 0; i < field.Count(); ++i) VisitRecord(out, d.record->name, field.Item(i), language);
            return out.EndList();
    }
}

void VisitRecord(RecordVisitor& out, std::string_view name, const Record& record, std::string_view language) {
    out.Begin(name);
    if (!record.Decl()) {
        out.Text("RawBytes", modConvert::StringToHex(record.Raw()));
    } else {
        record.ForEachField([&](const Field& f) {
            const FieldDecl& d = f.Decl();
            // Fields without lookupIn, and absent ones, take the usual path. The rest need a
            // second field of this same record, named by d.context.
            if (!d.lookupIn || !f.Present()) return VisitField(out, f, language);
            const Field context = record.At(d.context);
            const auto code = static_cast<std::int32_t>(f.Value());
            out.Code(d.name, code,
                     d.lookupIn(code, context.Present() ? static_cast<std::int32_t>(context.Value()) : -1, language));
        });
        // Bytes beyond the declaration are reported last, after every declared field.
        if (!record.Extra().empty()) out.Text("ExtraBytes", modConvert::StringToHex(record.Extra()));
    }
    out.End();
}

void VisitRecordArray(RecordVisitor& out, const RecordArray& array, std::string_view language) {
    const std::string_view type = array.Decl() ? array.Decl()->name : std::string_view("<unknown>");
    // The group's name is the type's name plus "RecordArray" (for example "SampleRecordArray");
    // unknown types use "<unknown>".
    out.Begin(std::string(type) + "RecordArray");
    out.Code("recordType", array.RecordType(), type);
    out.Number("recordSize", array.RecordSize());
    out.Number("noOfRecords", array.NoOfRecords());
    out.BeginList("records");
    for (std::size_t i = 0; i < array.NoOfRecords(); ++i) VisitRecord(out, type, array[i], language);
    out.EndList();
    out.End();
}

}  // namespace VYTachoData::records
