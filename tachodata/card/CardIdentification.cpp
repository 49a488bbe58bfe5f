/*
 * Decodes the identification EF and its parts by reading fixed-width fields in sequence with a
 * byte cursor. The EF's Decode checks the total width first. It then gives the first
 * CardIdentification::kWidth bytes to the card identification and the rest to the holder of the
 * card type. The part decoders do not check their own width.
 */
#include "CardIdentification.h"

#include "values/ByteCursor.h"
#include "values/CheckWidth.h"

namespace VYTachoData {

void CardIdentification::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.ScalarInto(*memberState_, 1);
    c.Into(*number_, VYTachoData::CardNumber::kWidth);
    c.Into(*authority_, Name::kWidth);
    c.ScalarInto(*issueDate_, 4);
    c.ScalarInto(*validityBegin_, 4);
    c.ScalarInto(*expiryDate_, 4);
}

void DriverCardHolderIdentification::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.Into(*holderName_, HolderName::kWidth);
    c.Into(*birthDate_, Datef::kWidth);
    c.Into(*language_, Language::kWidth);
}

template <bool WithHolderName>
void OrganisationCardHolder<WithHolderName>::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.Into(*name_, Name::kWidth);
    c.Into(*address_, Address::kWidth);
    // Only the workshop and control holders read a holder name; for company cards holderName_
    // stays as it was constructed.
    if constexpr (WithHolderName) c.Into(*holderName_, HolderName::kWidth);
    c.Into(*language_, Language::kWidth);
}

template <class Holder>
void CardIdentificationEF<Holder>::Decode(ByteView raw) {
    CheckWidth(raw, VYTachoData::CardIdentification::kWidth + Holder::kWidth);
    ByteCursor c(raw);
    c.Into(*identification_, VYTachoData::CardIdentification::kWidth);
    c.Into(*holder_, Holder::kWidth);
}

// The member definitions are in this file, so these explicit instantiations are what let other
// files link against the six template classes.
template class OrganisationCardHolder<true>;
template class OrganisationCardHolder<false>;
template class CardIdentificationEF<DriverCardHolderIdentification>;
template class CardIdentificationEF<WorkshopCardHolderIdentification>;
template class CardIdentificationEF<ControlCardHolderIdentification>;
template class CardIdentificationEF<CompanyCardHolderIdentification>;

}  // namespace VYTachoData
