#pragma once
// Decodes the download file of a tachograph card: the EFs of the card type
// named by Application_Identification, each signature checked against the
// card's certificates.
#include <cstdint>
#include <memory>

#include "card/CompanyCard.h"
#include "card/ControlCard.h"
#include "card/DriverCard.h"
#include "card/WorkshopCard.h"
#include "card2/TachographG2.h"
#include "lookup/EquipmentType.h"
#include "values/Bytes.h"

namespace VYTachoData {

class Card {
public:
    // Decodes a card file. The first error ends decoding and reaches the
    // caller; what was decoded before stays readable.
    void setValue(ByteView file);

    // Null until an Application_Identification EF was met.
    std::shared_ptr<EquipmentType> CardType() const { return cardType_; }
    // After a successful decode exactly one is set (none for an unknown card type).
    std::shared_ptr<VYTachoData::DriverCard> DriverCard() const { return driverCard_; }
    std::shared_ptr<VYTachoData::WorkshopCard> WorkshopCard() const { return workshopCard_; }
    std::shared_ptr<VYTachoData::ControlCard> ControlCard() const { return controlCard_; }
    std::shared_ptr<VYTachoData::CompanyCard> CompanyCard() const { return companyCard_; }
    // The second-generation application; null when the file holds none.
    std::shared_ptr<Gen2::TachographG2> TachographG2() const { return tachographG2_; }
    // EFs ICC and IC, common to both applications; null when not downloaded.
    std::shared_ptr<VYTachoData::CardIccIdentification> CardIccIdentification() const { return icc_; }
    std::shared_ptr<VYTachoData::CardChipIdentification> CardChipIdentification() const { return ic_; }
    // TestCertificate of the member-state certificate: -1 European root, 1 test root, 0 neither.
    std::int32_t CertificateType() const { return certificateType_; }
    // True for a non-EU national card: signatures of entry type 81h and an
    // X.509 certificate in EF C209, outside the European chain.
    bool NationalSignatures() const { return national_; }
    // 0-based offset of the last entry met: where decoding stopped when setValue raised.
    std::size_t LastEntryOffset() const { return tachographG2_ ? tachographG2_->LastEntryOffset() : lastEntryOffset_; }

private:
    struct Certificates {
        std::shared_ptr<Certificate> card;
        std::shared_ptr<Certificate> memberState;
    };
    Certificates ReadCertificates(ByteView file);
    // Creates the card object of the type; null for an unknown type.
    CardObject* CreateCardObject(std::int32_t type);

    std::shared_ptr<EquipmentType> cardType_;
    std::shared_ptr<VYTachoData::DriverCard> driverCard_;
    std::shared_ptr<VYTachoData::WorkshopCard> workshopCard_;
    std::shared_ptr<VYTachoData::ControlCard> controlCard_;
    std::shared_ptr<VYTachoData::CompanyCard> companyCard_;
    std::shared_ptr<Gen2::TachographG2> tachographG2_;
    std::shared_ptr<VYTachoData::CardIccIdentification> icc_;
    std::shared_ptr<VYTachoData::CardChipIdentification> ic_;
    std::int32_t certificateType_ = 0;
    std::size_t lastEntryOffset_ = 0;
    bool national_ = false;
};

}  // namespace VYTachoData
