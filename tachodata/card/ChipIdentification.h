/*
 * Declares the two EFs that identify the card's chip, each decoding its bytes into value objects
 * made at construction and filled in place. CardObject holds them through its own setters, not
 * through its FID map. The ICC EF reads clock stop, serial number, approval number and
 * personaliser, then a raw 5-byte embedder ID and a 2-byte IC identifier. The IC EF reads a 4-byte
 * serial number and 4-byte manufacturing references.
 */
#pragma once
// The two EFs that identify the card's chip (ICC and IC); never signed.
#include <cstdint>
#include <memory>

#include "card/CardEF.h"
#include "lookup/ClockStop.h"
#include "values/ApprovalNumber.h"
#include "values/CardPersonaliserID.h"
#include "values/ExtendedSerialNumber.h"
#include "values/IcIdentifier.h"
#include "values/IcManufacturingReferences.h"
#include "values/IcSerialNumber.h"
#include "values/Make.h"

namespace VYTachoData {

class CardIccIdentification : public CardEF {
public:
    std::shared_ptr<VYTachoData::ClockStop> ClockStop() const { return clockStop_; }
    std::shared_ptr<ExtendedSerialNumber> CardExtendedSerialNumber() const { return serialNumber_; }
    std::shared_ptr<ApprovalNumber> CardApprovalNumber() const { return approvalNumber_; }
    std::shared_ptr<VYTachoData::CardPersonaliserID> CardPersonaliserID() const { return personaliser_; }
    // Returns a reference to the member, so it is valid only while this object lives and changes
    // if Decode runs again.
    const Bytes& EmbedderIcAssemblerId() const { return embedder_; }
    std::shared_ptr<VYTachoData::IcIdentifier> IcIdentifier() const { return icIdentifier_; }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::ClockStop> clockStop_ = Make<VYTachoData::ClockStop>();
    std::shared_ptr<ExtendedSerialNumber> serialNumber_ = Make<ExtendedSerialNumber>();
    std::shared_ptr<ApprovalNumber> approvalNumber_ = Make<ApprovalNumber>();
    std::shared_ptr<VYTachoData::CardPersonaliserID> personaliser_ =
        Make<VYTachoData::CardPersonaliserID>();
    Bytes embedder_;
    std::shared_ptr<VYTachoData::IcIdentifier> icIdentifier_ = Make<VYTachoData::IcIdentifier>();
};

class CardChipIdentification : public CardEF {
public:
    std::shared_ptr<VYTachoData::IcSerialNumber> IcSerialNumber() const { return serialNumber_; }
    std::shared_ptr<VYTachoData::IcManufacturingReferences> IcManufacturingReferences() const {
        return references_;
    }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::IcSerialNumber> serialNumber_ = Make<VYTachoData::IcSerialNumber>();
    std::shared_ptr<VYTachoData::IcManufacturingReferences> references_ =
        Make<VYTachoData::IcManufacturingReferences>();
};

}  // namespace VYTachoData
