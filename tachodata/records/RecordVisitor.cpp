#include "records/RecordVisitor.h"

#include <string>

#include "values/modConvert.h"

namespace VYTachoData::records {

void VisitField(RecordVisitor& out, const Field& field, std::string_view language) {
    const FieldDecl& d = field.Decl();
    if (!field.Present()) return out.Null(d.name);
    switch (d.kind) {
        case Kind::Number:
        case Kind::Signed:
            return out.Number(d.name, field.Value());
        case Kind::Code:
        case Kind::Bits:
        case Kind::Time:
            return d.lookup || d.kind == Kind::Time ? out.Code(d.name, field.Value(), field.ToString(language))
                                                    : out.Number(d.name, field.Value());
        case Kind::Bcd:
        case Kind::Text:
        case Kind::CodePagedText:
        case Kind::Hex:
        case Kind::Rest:
            return out.Text(d.name, field.ToString(language));
        case Kind::Numbers:
            out.BeginList(d.name);
            for (std::size_t i = 0; i < field.Count(); ++i) out.Number("", field.NumberAt(i));
            return out.EndList();
        case Kind::Record:
            return VisitRecord(out, d.name, field.AsRecord(), language);
        case Kind::Repeat:
            out.BeginList(d.name);
            for (std::size_t i = 0; i < field.Count(); ++i) VisitRecord(out, d.record->name, field.Item(i), language);
            return out.EndList();
    }
}

void VisitRecord(RecordVisitor& out, std::string_view name, const Record& record, std::string_view language) {
    out.Begin(name);
    if (!record.Decl()) {
        out.Text("RawBytes", modConvert::StringToHex(record.Raw()));
    } else {
        record.ForEachField([&](const Field& f) { VisitField(out, f, language); });
        if (!record.Extra().empty()) out.Text("ExtraBytes", modConvert::StringToHex(record.Extra()));
    }
    out.End();
}

void VisitRecordArray(RecordVisitor& out, const RecordArray& array, std::string_view language) {
    const std::string_view type = array.Decl() ? array.Decl()->name : std::string_view("<unknown>");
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
