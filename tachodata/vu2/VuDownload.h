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

class VuDownload {
public:
    // Decodes data; a RecordError (321, with the byte offset) when it is
    // not a well-formed second-generation download.
    static VuDownload Decode(records::SharedBytes data);

    const Bytes& Data() const { return *data_; }
    const std::vector<VuBlock>& Blocks() const { return blocks_; }
    // The first block of that TREP, or null.
    const VuBlock* Find(std::uint8_t trep) const;
    // The overview of either version, or null.
    const VuBlock* Overview() const;

private:
    records::SharedBytes data_;
    std::vector<VuBlock> blocks_;
};

// True when data starts like a second-generation download (76h and a TREP
// of 21h..25h or 31h..35h).
bool IsGen2Download(ByteView data);

}  // namespace VYTachoData::Gen2
