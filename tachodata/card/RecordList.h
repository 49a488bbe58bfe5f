#pragma once
// The one reader of card record lists: records of a fixed width in stored
// order, or a cyclic list reordered oldest first. The number of records is
// bounded by the data; a last record cut short is handed on short.
#include <algorithm>
#include <cstddef>

#include "values/Bytes.h"

namespace VYTachoData {

template <class Visit>
void ForEachRecord(ByteView records, std::size_t width, Visit&& visit) {
    for (std::size_t offset = 0; offset < records.size(); offset += width) visit(Mid(records, offset, width));
}

// A cyclic list: the records after the newest (0-based index) are the older
// ones, so they come first, then the records from the start through the newest.
template <class Visit>
void ForEachRecordOldestFirst(ByteView records, std::size_t width, std::size_t newest, Visit&& visit) {
    const std::size_t count = (records.size() + width - 1) / width;
    const std::size_t split = std::min(newest + 1, count);
    for (std::size_t i = split; i < count; ++i) visit(Mid(records, i * width, width));
    for (std::size_t i = 0; i < split; ++i) visit(Mid(records, i * width, width));
}

// Unused slots of a cyclic list are zero in their leading bytes.
inline bool LeadingBytesZero(ByteView record, std::size_t n) {
    auto head = record.first(std::min(n, record.size()));
    return std::all_of(head.begin(), head.end(), [](auto b) { return b == 0; });
}

}  // namespace VYTachoData
