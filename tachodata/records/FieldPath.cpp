/*
 * Resolves a dotted path to a field declaration and its byte offset from the start of the
 * outermost record, walking the field table and recursing into nested records. Offsets are sums of
 * field advances, so fields inside a bit group share the offset of their integer.
 */
#include "records/FieldPath.h"

#include <charconv>
#include <string>

#include "values/TachoError.h"

namespace VYTachoData::records {
namespace {

[[noreturn]] void NoSuchField(const RecordDecl& record, std::string_view path) {
    throw TachoError(kInvalidProcedureCall, std::string(record.name) + " has no field " + std::string(path));
}

}  // namespace

FieldLocation Locate(const RecordDecl& record, std::string_view path) {
    const std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    std::size_t offset = 0;
    for (const FieldDecl& f : record.fields) {
        // Skipped fields add their advance; bit-group members add 0 until the last of the group.
        if (f.name != head) {
            offset += f.advance;
            continue;
        }
        // The last segment may name a field of any kind, a Record or Repeat included, returned
        // whole.
        if (dot == std::string_view::npos) return {&f, offset};
        std::string_view rest = path.substr(dot + 1);
        if (f.kind == Kind::Repeat) {
            const std::size_t next = rest.find('.');
            const std::string_view digits = rest.substr(0, next);
            std::size_t index = 0;
            // The digits must parse completely, the zero-based index must be below count, and
            // another segment must follow; with 3-byte items, index 2 adds 6.
            const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (parsed.ec != std::errc{} || parsed.ptr != digits.data() + digits.size() || index >= f.count ||
                next == std::string_view::npos)
                NoSuchField(record, path);
            offset += index * f.record->size;
            rest = rest.substr(next + 1);
        } else if (f.kind != Kind::Record) {
            // Other kinds have no inner fields to descend into.
            NoSuchField(record, path);
        }
        FieldLocation inner = Locate(*f.record, rest);
        return {inner.field, offset + inner.offset};
    }
    // Reached when no field carries the head name.
    NoSuchField(record, path);
}

}  // namespace VYTachoData::records
