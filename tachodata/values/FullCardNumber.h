#pragma once
// Card type, issuing member state and card number: 18 bytes.
#include <memory>
#include <string>

#include "Bytes.h"
#include "CardNumber.h"
#include "lookup/EquipmentType.h"
#include "lookup/NationNumeric.h"
#include "values/Make.h"

namespace VYTachoData {

class FullCardNumber {
public:
    static constexpr std::size_t kWidth = 18;

    std::shared_ptr<EquipmentType> CardType() const { return cardType_; }
    std::shared_ptr<NationNumeric> CardIssuingMemberState() const { return memberState_; }
    std::shared_ptr<VYTachoData::CardNumber> CardNumber() const { return cardNumber_; }

    // The 18 bytes of the parts.
    Bytes Value() const;
    // Exactly 18 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);
    // The card number text, trimmed.
    std::string ToString() const { return cardNumber_->ToString(); }

private:
    std::shared_ptr<EquipmentType> cardType_ = Make<EquipmentType>();
    std::shared_ptr<NationNumeric> memberState_ = Make<NationNumeric>();
    std::shared_ptr<VYTachoData::CardNumber> cardNumber_ = Make<VYTachoData::CardNumber>();
};

}  // namespace VYTachoData
