/*
 * Splits a download into standard and manufacturer blocks whose record arrays are views into the
 * shared bytes. Decode walks from offset 0 and requires 76h and a TREP at each block start. A
 * manufacturer TREP that follows a standard block goes to ReadManufacturerBlock; any other TREP
 * must have a declaration and goes to ReadBlock. Each block's end is the next block's offset, so
 * blocks must abut up to the last byte. Every failure throws RecordError with the byte offset.
 */
#include "vu2/VuDownload.h"

#include "records/RecordError.h"
#include "values/modConvert.h"

namespace VYTachoData::Gen2 {
namespace {

using records::RecordArray;
using records::RecordError;

constexpr std::uint8_t kPositiveResponse = 0x76;

std::string Hex(std::uint8_t byte) { return modConvert::StringToHex(ByteView(&byte, 1)) + "h"; }

// Reads the arrays of one block from pos (after SID and TREP) up to and
// including its signature array, matching them against the declaration.
VuBlock ReadBlock(const records::SharedBytes& data, const BlockDecl& decl, std::size_t offset) {
    std::vector<RecordArray> arrays;
    std::size_t pos = offset + 2;
    // Index into decl.arrays of the next declaration to match. It only moves forward, so declared
    // arrays must come in declared order and each at most once.
    std::size_t expected = 0;
    std::size_t signedBegin = 0;
    bool signedBeginSet = false;
    for (;;) {
        RecordArray array = RecordArray::Read(data, pos, decl.types);
        const std::uint8_t type = array.RecordType();
        // Optional declarations that differ from the read type are skipped. With [A, B optional,
        // C], reading C after A moves expected from 1 to 2 and then matches C.
        while (expected < decl.arrays.size() && decl.arrays[expected].optional &&
               decl.arrays[expected].recordType != type)
            ++expected;
        if (expected < decl.arrays.size() && decl.arrays[expected].recordType == type) {
            // The first matched array at or past signedFrom marks where the signed bytes begin; a
            // skipped optional array cannot set it.
            if (!signedBeginSet && expected >= decl.signedFrom) {
                signedBegin = pos;
                signedBeginSet = true;
            }
            ++expected;
        } else if (array.Decl()) {
            throw RecordError(pos, "record type " + Hex(type) + " (" + std::string(array.Decl()->name) +
                                       ") out of place in TREP " + Hex(decl.trep));
        }
        pos = array.End();
        arrays.push_back(std::move(array));
        if (type == kSignature) break;
        if (pos >= data->size()) throw RecordError(pos, "TREP " + Hex(decl.trep) + " ends without its signature");
    }
    const RecordArray& signature = arrays.back();
    // Signature() treats the bytes after the header as one record, so exactly one record is
    // required.
    if (signature.NoOfRecords() != 1)
        throw RecordError(signature.Offset(),
                          "signature record array of " + std::to_string(signature.NoOfRecords()) + " records");
    // When no signed array was matched, the signed range starts at the signature array and is
    // empty.
    if (!signedBeginSet) signedBegin = signature.Offset();
    return VuBlock(decl, offset, std::move(arrays), signedBegin);
}

ManufacturerBlock ReadManufacturerBlock(const records::SharedBytes& data, std::size_t offset) {
    ManufacturerBlock block{(*data)[offset + 1], offset, offset + 2, {}};
    // Arrays are read with version-2 types until one of three things: a 76h byte at an array
    // boundary, the end of the data, or a signature array.
    while (block.end < data->size() && (*data)[block.end] != kPositiveResponse) {
        block.arrays.push_back(RecordArray::Read(data, block.end, RecordTypesOf(2)));
        block.end = block.arrays.back().End();
        if (block.arrays.back().RecordType() == kSignature) break;
    }
    // Rejecting an empty block also guarantees that end moves past offset + 2, so Decode always
    // advances.
    if (block.arrays.empty()) throw RecordError(offset, "TREP " + Hex(block.trep) + " without record arrays");
    return block;
}

}  // namespace

const records::RecordArray* VuBlock::Find(std::uint8_t recordType) const {
    for (const records::RecordArray& a : arrays_)
        if (a.RecordType() == recordType) return &a;
    return nullptr;
}

ByteView VuBlock::SignedBytes(ByteView download) const {
    // The range runs from the first signed array up to, but not including, the signature array's
    // header.
    return download.subspan(signedBegin_, arrays_.back().Offset() - signedBegin_);
}

ByteView VuBlock::Signature() const {
    const records::RecordArray& signature = arrays_.back();
    return signature.Raw().subspan(RecordArray::kHeaderSize);
}

VuDownload VuDownload::Decode(records::SharedBytes data) {
    VuDownload download;
    download.data_ = data;
    const Bytes& bytes = *data;
    if (bytes.empty()) throw RecordError(0, "empty download");
    for (std::size_t offset = 0; offset < bytes.size();) {
        if (bytes.size() - offset < 2) throw RecordError(offset, "TREP header cut short");
        if (bytes[offset] != kPositiveResponse)
            throw RecordError(offset, "block starts with " + Hex(bytes[offset]) + ", not 76h");
        // At offset 0 a manufacturer TREP is not taken here; it goes to FindBlock like a standard
        // TREP.
        if (IsManufacturerTrep(bytes[offset + 1]) && !download.blocks_.empty()) {
            download.manufacturer_.push_back(ReadManufacturerBlock(data, offset));
            offset = download.manufacturer_.back().end;
            continue;
        }
        const BlockDecl* decl = FindBlock(bytes[offset + 1]);
        if (!decl) throw RecordError(offset, "unknown TREP " + Hex(bytes[offset + 1]));
        download.blocks_.push_back(ReadBlock(data, *decl, offset));
        offset = download.blocks_.back().End();
    }
    return download;
}

const VuBlock* VuDownload::Find(std::uint8_t trep) const {
    for (const VuBlock& b : blocks_)
        if (b.Trep() == trep) return &b;
    return nullptr;
}

const VuBlock* VuDownload::Overview() const {
    const VuBlock* overview = Find(0x21);
    return overview ? overview : Find(0x31);
}

bool IsManufacturerTrep(std::uint8_t trep) { return trep >= 0x11 && trep <= 0x1F; }

bool IsGen2Download(ByteView data) {
    return data.size() >= 2 && data[0] == kPositiveResponse && FindBlock(data[1]) != nullptr;
}

}  // namespace VYTachoData::Gen2
