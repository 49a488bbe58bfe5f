#pragma once
// Finds a field of a record type by a dotted path through nested records;
// items of a repeat by number ("sealDataVu.2.equipmentType").
#include <cstddef>
#include <string_view>

#include "records/FieldDecl.h"

namespace VYTachoData::records {

struct FieldLocation {
    const FieldDecl* field;
    std::size_t offset;  // from the start of the outer record
};

// 5 (invalid argument) when the path names no field.
FieldLocation Locate(const RecordDecl& record, std::string_view path);

}  // namespace VYTachoData::records
