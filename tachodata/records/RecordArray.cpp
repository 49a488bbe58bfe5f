/*
 * Reads and writes record arrays: a five-byte big-endian header followed by equal-sized records,
 * inside a shared buffer. Read checks the header and the records' total size against the bytes
 * present. It attaches the declaration found for the record type, or null when none matches, so
 * records of unknown types stay raw. Each record from operator[] is a view into the same buffer,
 * which it keeps alive.
 */
#include "records/RecordArray.h"

#include "records/RecordError.h"

namespace VYTachoData::records {

const RecordDecl* FindRecordType(RecordTypes types, std::uint8_t recordType) {
    // Linear search; the first entry with a matching type wins.
    for (const RecordTypeEntry& e : types)
        if (e.recordType == recordType) return e.decl;
    return nullptr;
}

RecordArray RecordArray::Read(const SharedBytes& buffer, std::size_t offset, RecordTypes types) {
    const Bytes& data = *buffer;
    // The offset is compared first so that the subtraction after it cannot wrap.
    if (offset > data.size() || data.size() - offset < kHeaderSize)
        throw RecordError(offset, "record array header cut short");
    const std::uint8_t type = data[offset];
    const auto size = static_cast<std::uint16_t>(data[offset + 1] << 8 | data[offset + 2]);
    const auto count = static_cast<std::uint16_t>(data[offset + 3] << 8 | data[offset + 4]);
    // Both factors are at most 65535, so the product stays below 2^32 and fits in size_t.
    const std::size_t wanted = std::size_t{size} * count;
    const std::size_t left = data.size() - offset - kHeaderSize;
    // Zero-size records with a nonzero count are refused; zero records of any size make an empty
    // array.
    if (count > 0 && size == 0) throw RecordError(offset, "record array of " + std::to_string(count) + " empty records");
    // Example: at offset 2 of a 10-byte buffer with size 2 and count 2, 4 bytes are wanted but
    // only 3 are left, so this throws with offset 2.
    if (wanted > left)
        throw RecordError(offset, std::to_string(count) + " records of " + std::to_string(size) + " bytes exceed the " +
                                      std::to_string(left) + " bytes left");
    return RecordArray(buffer, offset, type, size, count, FindRecordType(types, type));
}

Record RecordArray::operator[](std::size_t i) const {
    if (i >= noOfRecords_)
        throw TachoError(kSubscriptOutOfRange, "record " + std::to_string(i) + " of " + std::to_string(noOfRecords_));
    return Record(decl_, ByteView(*buffer_).subspan(offset_ + kHeaderSize + i * recordSize_, recordSize_), buffer_);
}

void AppendRecordArray(Bytes& out, std::uint8_t recordType, std::uint16_t recordSize,
                       std::span<const Bytes> records) {
    const auto count = static_cast<std::uint16_t>(records.size());
    out.insert(out.end(), {recordType, static_cast<std::uint8_t>(recordSize >> 8),
                           static_cast<std::uint8_t>(recordSize), static_cast<std::uint8_t>(count >> 8),
                           static_cast<std::uint8_t>(count)});
    for (const Bytes& r : records) {
        // A mismatch throws after the header and the earlier records are already in out.
        if (r.size() != recordSize) throw TachoError(kInvalidProcedureCall, "record size differs from its array's");
        out.insert(out.end(), r.begin(), r.end());
    }
}

}  // namespace VYTachoData::records
