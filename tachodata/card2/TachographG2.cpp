/*
 * Decodes the second-generation part of a card file. setValue passes over the entries twice. The
 * first pass takes the card type that Add needs to pick layouts. The second adds and decodes each
 * data entry in file order and attaches each signature entry to its EF. Decode splits an EF into a
 * head and fixed-size list records, with cyclic lists oldest first, and signatures are checked
 * once all entries are in.
 */
#include "TachographG2.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "records/RecordError.h"
#include "values/Make.h"
#include "values/SignatureChecks.h"
#include "values/TachoError.h"

namespace VYTachoData::Gen2 {
namespace {

// Example: fid 0x0524 at offset 1200 gives "EF 0524 at offset 1200".
std::string Where(std::uint16_t fid, std::size_t offset) {
    char text[48];
    std::snprintf(text, sizeof text, "EF %04X at offset %zu", fid, offset);
    return text;
}

// The head's pointer to the newest record of a cyclic list.
std::optional<std::size_t> NewestPointer(const CardG2EF& ef) {
    if (!ef.head) return std::nullopt;
    std::optional<std::size_t> newest;
    // Takes the last present head field whose name ends with PointerNewestRecord. Without one the
    // result is nullopt, which keeps the stored order.
    ef.head->ForEachField([&](const records::Field& field) {
        if (field.Name().ends_with("PointerNewestRecord") && field.Present())
            newest = static_cast<std::size_t>(field.Value());
    });
    return newest;
}

}  // namespace

const CardG2EF* TachographG2::EF(std::uint16_t fid) const {
    // Searches from the back, so for a repeated identifier the file's last copy wins.
    const auto found = std::find_if(efs_.rbegin(), efs_.rend(), [fid](const CardG2EF& ef) { return ef.fid == fid; });
    return found == efs_.rend() ? nullptr : &*found;
}

ByteView TachographG2::SigningCertificate() const {
    // Prefers CardSignCertificate and falls back to the card certificate; returns an empty view
    // when the file has neither.
    for (std::uint16_t fid : {CardG2Fid::CardSignCertificate, CardG2Fid::CardMaCertificate})
        if (const CardG2EF* ef = EF(fid)) return ef->Data();
    return {};
}

ByteView TachographG2::MemberStateCertificate() const {
    const CardG2EF* ef = EF(CardG2Fid::CaCertificate);
    return ef ? ef->Data() : ByteView();
}

CardG2EF& TachographG2::Add(const CardEntry& entry) {
    // When the vector grows and moves earlier EFs, their records stay valid, because their bytes
    // live in the heap buffer that bytes owns.
    CardG2EF& ef = efs_.emplace_back();
    ef.fid = entry.fid;
    ef.file = FindCardG2File(entry.fid);
    // Needs cardType_ from setValue's first pass; with type 0, the per-type EFs get no layout and
    // stay raw.
    ef.layout = LayoutOf(entry.fid, cardType_);
    ef.offset = entry.offset;
    ef.bytes = std::make_shared<const Bytes>(entry.content.begin(), entry.content.end());
    return ef;
}

void TachographG2::Decode(CardG2EF& ef) {
    const ByteView data = ef.Data();
    if (!ef.layout) {
        ef.head.emplace(nullptr, data, ef.bytes);
        return;
    }
    const records::RecordDecl* head = ef.layout->head;
    const records::RecordDecl* item = ef.layout->item;
    if (!item) {
        ef.head.emplace(head, data, ef.bytes);  // shorter: fields absent; longer: extra bytes kept
    } else {
        const std::size_t headSize = head ? head->size : 0;
        // Example: 9602 bytes of Vehicles_Used leave 9600 bytes after the 2-byte head, which is
        // 200 records of 48. 9601 bytes would throw.
        if (data.size() < headSize || (data.size() - headSize) % item->size != 0)
            throw records::RecordError(ef.offset, Where(ef.fid, ef.offset) + " of " + std::to_string(data.size()) +
                                                      " bytes does not hold whole " + std::to_string(item->size) +
                                                      "-byte records");
        if (head) ef.head.emplace(head, data.first(headSize), ef.bytes);
        ef.items.reserve((data.size() - headSize) / item->size);
        for (std::size_t at = headSize; at < data.size(); at += item->size)
            ef.items.emplace_back(item, data.subspan(at, item->size), ef.bytes);
        // The slot after the newest comes first, so 4 records with pointer 1 give the order 2, 3,
        // 0, 1. A pointer at or past the record count keeps stored order.
        if (const auto newest = NewestPointer(ef); newest && *newest < ef.items.size())
            std::rotate(ef.items.begin(), ef.items.begin() + static_cast<std::ptrdiff_t>(*newest + 1), ef.items.end());
    }
    if (ef.fid == CardG2Fid::ApplicationIdentification) {
        // Bytes 1 and 2 are read big-endian, so 01 01 gives 0x0101. Data under 3 bytes leaves the
        // version unchanged.
        if (data.size() >= 3) structureVersion_ = static_cast<std::uint16_t>(data[1] << 8 | data[2]);
    } else if (ef.fid == CardG2Fid::DriverActivityData) {
        // The whole EF, pointers included, goes to the first-generation day record reader.
        driverActivity_ = Make<VYTachoData::CardDriverActivity>();
        driverActivity_->setValue(data);
    }
}

void TachographG2::VerifySignatures() {
    if (!SignatureChecks::Enabled()) return;
    const ByteView msca = MemberStateCertificate(), card = SigningCertificate();
    std::vector<ByteView> links;
    // Collects every Link_Certificate EF, in file order.
    for (const CardG2EF& ef : efs_)
        if (ef.fid == CardG2Fid::LinkCertificate) links.push_back(ef.Data());
    // Each EF must be signed by a certificate of this card's type.
    const Gen2Expectation expected{CardSigner(cardType_), std::nullopt};
    for (CardG2EF& ef : efs_)
        if (ef.Signed()) ef.verification = VerifyGen2SignedData(msca, card, ef.Data(), ef.signature, links, expected);
}

// Reads byte 0 of each nonempty Application_Identification data entry; if there are several, the
// last one sets the type.
void TachographG2::setValue(std::span<const CardEntry> entries) {
    // The card type picks the layouts of identification and application
    // identification, wherever that EF lies in the file.
    for (const CardEntry& entry : entries)
        if (entry.type == static_cast<std::uint8_t>(CardEntryType::DataG2) &&
            entry.fid == CardG2Fid::ApplicationIdentification && !entry.content.empty())
            cardType_ = entry.content[0];
    for (const CardEntry& entry : entries) {
        // Set before the entry is handled, so after a throw it names the failing entry.
        lastEntryOffset_ = entry.offset;
        if (entry.type == static_cast<std::uint8_t>(CardEntryType::DataG2)) {
            Decode(Add(entry));
            continue;
        }
        // Any entry that is not a data entry is taken as the signature of the latest EF with that
        // identifier. A signature that comes before its data, or a second one for the same EF, is
        // a format error.
        const auto data = std::find_if(efs_.rbegin(), efs_.rend(), [&](const CardG2EF& ef) { return ef.fid == entry.fid; });
        if (data == efs_.rend() || data->Signed())
            throw TachoError(kInvalidFileFormat, "signature of " + Where(entry.fid, entry.offset) + " without its data");
        data->signature.assign(entry.content.begin(), entry.content.end());
    }
    // Skipped when an entry above throws.
    VerifySignatures();
}

}  // namespace VYTachoData::Gen2
