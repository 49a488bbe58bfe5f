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

namespace VYTachoData {

class CardIccIdentification : public CardEF {
public:
    std::shared_ptr<VYTachoData::ClockStop> ClockStop() const { return clockStop_; }
    std::shared_ptr<ExtendedSerialNumber> CardExtendedSerialNumber() const { return serialNumber_; }
    std::shared_ptr<ApprovalNumber> CardApprovalNumber() const { return approvalNumber_; }
    std::shared_ptr<VYTachoData::CardPersonaliserID> CardPersonaliserID() const { return personaliser_; }
    const Bytes& EmbedderIcAssemblerId() const { return embedder_; }
    std::shared_ptr<VYTachoData::IcIdentifier> IcIdentifier() const { return icIdentifier_; }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::ClockStop> clockStop_ = std::make_shared<VYTachoData::ClockStop>();
    std::shared_ptr<ExtendedSerialNumber> serialNumber_ = std::make_shared<ExtendedSerialNumber>();
    std::shared_ptr<ApprovalNumber> approvalNumber_ = std::make_shared<ApprovalNumber>();
    std::shared_ptr<VYTachoData::CardPersonaliserID> personaliser_ =
        std::make_shared<VYTachoData::CardPersonaliserID>();
    Bytes embedder_;
    std::shared_ptr<VYTachoData::IcIdentifier> icIdentifier_ = std::make_shared<VYTachoData::IcIdentifier>();
};

class CardChipIdentification : public CardEF {
public:
    std::shared_ptr<VYTachoData::IcSerialNumber> IcSerialNumber() const { return serialNumber_; }
    std::shared_ptr<VYTachoData::IcManufacturingReferences> IcManufacturingReferences() const {
        return references_;
    }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::IcSerialNumber> serialNumber_ = std::make_shared<VYTachoData::IcSerialNumber>();
    std::shared_ptr<VYTachoData::IcManufacturingReferences> references_ =
        std::make_shared<VYTachoData::IcManufacturingReferences>();
};

}  // namespace VYTachoData
