#pragma once
// A second-generation VU download (TREPs 21h..25h of version 1, 31h..35h
// and 24h of version 2), decoded into record arrays that are views into the
// downloaded bytes. Decoding checks every header, size and count against
// the bytes present; fields are read when asked for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/RecordArray.h"
#include "vu2/VuBlocks.h"

namespace VYTachoData::Gen2 {

class VuBlock {
public:
    VuBlock(const BlockDecl& decl, std::size_t offset, std::vector<records::RecordArray> arrays,
            std::size_t signedBegin)
        : decl_(&decl), offset_(offset), arrays_(std::move(arrays)), signedBegin_(signedBegin) {}

    const BlockDecl& Decl() const { return *decl_; }
    std::uint8_t Trep() const { return decl_->trep; }
    // Offset of the 76h byte in the download, and of the byte after the block.
    std::size_t Offset() const { return offset_; }
    std::size_t End() const { return arrays_.back().End(); }
    // Every record array in the order of the data (unknown record types too).
    const std::vector<records::RecordArray>& Arrays() const { return arrays_; }
    // The first array of that record type, or null.
    const records::RecordArray* Find(std::uint8_t recordType) const;

    // The bytes the signature covers, and the signature (r||s).
    ByteView SignedBytes(ByteView download) const;
    ByteView Signature() const;

private:
    const BlockDecl* decl_;
    std::size_t offset_;
    std::vector<records::RecordArray> arrays_;
    std::size_t signedBegin_;
};

// A manufacturer-specific block (TREP 11h..1Fh). Its content is not in the
// data dictionary; it is framed as every second-generation block is, by
// record arrays (manufacturer record types 80h..FFh), up to and including a
// signature array, or else up to the next block (76h) or the end of the
// data. Standard readers skip such arrays by their headers.
struct ManufacturerBlock {
    std::uint8_t trep;
    std::size_t offset;  // of the 76h byte
    std::size_t end;     // the byte after the block
    std::vector<records::RecordArray> arrays;
};

class VuDownload {
public:
    // Decodes data; a RecordError (321, with the byte offset) when it is
    // not a well-formed second-generation download.
    static VuDownload Decode(records::SharedBytes data);

    const Bytes& Data() const { return *data_; }
    // The standard blocks; manufacturer blocks apart, both in file order.
    const std::vector<VuBlock>& Blocks() const { return blocks_; }
    const std::vector<ManufacturerBlock>& ManufacturerBlocks() const { return manufacturer_; }
    // The first block of that TREP, or null.
    const VuBlock* Find(std::uint8_t trep) const;
    // The overview of either version, or null.
    const VuBlock* Overview() const;

private:
    records::SharedBytes data_;
    std::vector<VuBlock> blocks_;
    std::vector<ManufacturerBlock> manufacturer_;
};

// True when data starts like a second-generation download (76h and a TREP
// of 21h..25h or 31h..35h).
bool IsGen2Download(ByteView data);
// True for TREPs 11h..1Fh, which the download protocol leaves to manufacturers.
bool IsManufacturerTrep(std::uint8_t trep);

}  // namespace VYTachoData::Gen2
