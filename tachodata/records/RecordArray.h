#pragma once
// A record array: recordType (1 byte), recordSize (2), noOfRecords (2), then
// noOfRecords records of recordSize bytes each.
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/Record.h"

namespace VYTachoData::records {

// Record types known to a reader: the declaration of each recordType.
struct RecordTypeEntry {
    std::uint8_t recordType;
    const RecordDecl* decl;
};
using RecordTypes = std::span<const RecordTypeEntry>;

const RecordDecl* FindRecordType(RecordTypes types, std::uint8_t recordType);

class RecordArray {
public:
    static constexpr std::size_t kHeaderSize = 5;

    // Reads the array at offset of buffer. Header, sizes and counts are
    // checked against the bytes present; RecordError (321) otherwise.
    static RecordArray Read(const SharedBytes& buffer, std::size_t offset, RecordTypes types);

    std::uint8_t RecordType() const { return recordType_; }
    std::uint16_t RecordSize() const { return recordSize_; }
    std::uint16_t NoOfRecords() const { return noOfRecords_; }
    // Declaration of the records; null for a record type kept raw.
    const RecordDecl* Decl() const { return decl_; }
    // Offset of the header in the buffer, and of the byte after the array.
    std::size_t Offset() const { return offset_; }
    std::size_t End() const { return offset_ + kHeaderSize + std::size_t{recordSize_} * noOfRecords_; }
    // Header and records.
    ByteView Raw() const { return ByteView(*buffer_).subspan(offset_, End() - offset_); }

    Record operator[](std::size_t i) const;

private:
    RecordArray(SharedBytes buffer, std::size_t offset, std::uint8_t type, std::uint16_t size, std::uint16_t count,
                const RecordDecl* decl)
        : buffer_(std::move(buffer)), offset_(offset), recordType_(type), recordSize_(size), noOfRecords_(count),
          decl_(decl) {}

    SharedBytes buffer_;
    std::size_t offset_;
    std::uint8_t recordType_;
    std::uint16_t recordSize_;
    std::uint16_t noOfRecords_;
    const RecordDecl* decl_;
};

// Appends a record array of equally sized records (the writer's side).
void AppendRecordArray(Bytes& out, std::uint8_t recordType, std::uint16_t recordSize,
                       std::span<const Bytes> records);

}  // namespace VYTachoData::records
