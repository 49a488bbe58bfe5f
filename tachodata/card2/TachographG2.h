#pragma once
// The second-generation application of a card file (DF Tachograph_G2): its
// EFs as downloaded, decoded into records, with the ECDSA signature of each
// signed EF checked against the card's sign certificate, the member-state
// certificate and the second-generation root.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "card/CardDriverActivity.h"
#include "card/CardEntry.h"
#include "card2/CardG2Files.h"
#include "card2/CardG2Layout.h"
#include "crypt/Gen2Chain.h"
#include "records/Record.h"
#include "values/Bytes.h"

namespace VYTachoData::Gen2 {

// One EF of the application.
struct CardG2EF {
    std::uint16_t fid = 0;
    const CardG2File* file = nullptr;      // null for an identifier the application does not define
    const CardG2Layout* layout = nullptr;  // null when kept raw
    std::size_t offset = 0;                // of its data entry in the card file
    records::SharedBytes bytes;            // the EF's data
    Bytes signature;                       // empty when the download carried none
    // Set for each EF that came with a signature (when signature checks are on).
    Gen2Verification verification;
    // The fixed part (the whole data when kept raw), then the list's records;
    // those of a cyclic list oldest first: from the slot after the newest
    // pointer on, so unused slots (all zero) come first until the list wraps.
    std::optional<records::Record> head;
    std::vector<records::Record> items;

    ByteView Data() const { return *bytes; }
    bool Signed() const { return !signature.empty(); }
    std::string_view Name() const { return layout ? layout->name : file ? file->name : "Unknown"; }
};

class TachographG2 {
public:
    // Decodes the type 02 and 03 entries of a card file in file order. The
    // first error ends decoding and reaches the caller (a TachoError naming
    // the EF and its offset); what was decoded before stays readable.
    void setValue(std::span<const CardEntry> entries);

    // 0-based offset in the card file of the last entry met: where decoding
    // stopped when setValue raised.
    std::size_t LastEntryOffset() const { return lastEntryOffset_; }

    // typeOfTachographCardId of Application_Identification; 0 until met.
    std::uint8_t TypeOfTachographCardId() const { return cardType_; }
    // cardStructureVersion: 0x0100 first version, 0x0101 version 2.
    std::uint16_t CardStructureVersion() const { return structureVersion_; }

    // Every EF in file order.
    const std::vector<CardG2EF>& EFs() const { return efs_; }
    // Null when the file did not carry it.
    const CardG2EF* EF(std::uint16_t fid) const;

    // The certificate that signs downloads: CardSignCertificate, or the card
    // certificate on cards that have no sign key.
    ByteView SigningCertificate() const;
    ByteView MemberStateCertificate() const;

    // The day records of EF Driver_Activity_Data, read as in the first generation.
    std::shared_ptr<VYTachoData::CardDriverActivity> CardDriverActivity() const { return driverActivity_; }

private:
    CardG2EF& Add(const CardEntry& entry);
    void Decode(CardG2EF& ef);
    void VerifySignatures();

    std::uint8_t cardType_ = 0;
    std::uint16_t structureVersion_ = 0;
    std::size_t lastEntryOffset_ = 0;
    std::vector<CardG2EF> efs_;
    std::shared_ptr<VYTachoData::CardDriverActivity> driverActivity_;
};

}  // namespace VYTachoData::Gen2
