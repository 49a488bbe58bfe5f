/*
 * Models the identification EF of each card type as the shared card identification followed by a
 * holder block chosen by template parameter. CardIdentificationEF<Holder> owns both parts and
 * decodes them in that order. The four concrete EF classes only add a holder accessor under the
 * card type's own name. Organisation holders share one layout: the holder name is present for
 * workshop and control cards and absent for company cards.
 */
#pragma once
// EF Identification: the card's identification (CardIdentification, not
// signed by itself) followed by the holder's identification of the card type.
#include <cstddef>
#include <memory>

#include "card/CardEF.h"
#include "lookup/NationNumeric.h"
#include "values/CardNumber.h"
#include "values/Datef.h"
#include "values/HolderName.h"
#include "values/Language.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class CardIdentification {
public:
    // 65 bytes in all: 1 for the member state, then the card number and the authority name, then
    // three 4-byte times, matching what setValue reads.
    static constexpr std::size_t kWidth = 65;

    std::shared_ptr<NationNumeric> CardIssuingMemberState() const { return memberState_; }
    std::shared_ptr<VYTachoData::CardNumber> CardNumber() const { return number_; }
    std::shared_ptr<Name> CardIssuingAuthorityName() const { return authority_; }
    std::shared_ptr<TimeReal> CardIssueDate() const { return issueDate_; }
    std::shared_ptr<TimeReal> CardValidityBegin() const { return validityBegin_; }
    std::shared_ptr<TimeReal> CardExpiryDate() const { return expiryDate_; }

    void setValue(ByteView raw);

private:
    // Created at construction and filled in place by setValue, so pointers already handed out see
    // the decoded values.
    std::shared_ptr<NationNumeric> memberState_ = Make<NationNumeric>();
    std::shared_ptr<VYTachoData::CardNumber> number_ = Make<VYTachoData::CardNumber>();
    std::shared_ptr<Name> authority_ = Make<Name>();
    std::shared_ptr<TimeReal> issueDate_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> validityBegin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> expiryDate_ = Make<TimeReal>();
};

class DriverCardHolderIdentification {
public:
    // 78 bytes: the holder name, birth date and preferred language, read in that order.
    static constexpr std::size_t kWidth = 78;

    std::shared_ptr<HolderName> CardHolderName() const { return holderName_; }
    std::shared_ptr<Datef> CardHolderBirthDate() const { return birthDate_; }
    std::shared_ptr<Language> CardHolderPreferredLanguage() const { return language_; }

    void setValue(ByteView raw);

private:
    std::shared_ptr<HolderName> holderName_ = Make<HolderName>();
    std::shared_ptr<Datef> birthDate_ = Make<Datef>();
    std::shared_ptr<Language> language_ = Make<Language>();
};

// Holder of a card issued to an organisation: its name and address, the
// holder's name where the card type has one, and the preferred language.
template <bool WithHolderName>
class OrganisationCardHolder {
public:
    // Counts the address as Name::kWidth bytes and the language as 2, and adds HolderName::kWidth
    // only when the holder name is present.
    static constexpr std::size_t kWidth = 2 * Name::kWidth + (WithHolderName ? HolderName::kWidth : 0) + 2;

    std::shared_ptr<Language> CardHolderPreferredLanguage() const { return language_; }

    void setValue(ByteView raw);

protected:
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    // Exists in every instantiation but is only read into when WithHolderName is true; company
    // holders have no accessor for it.
    std::shared_ptr<HolderName> holderName_ = Make<HolderName>();
    std::shared_ptr<Language> language_ = Make<Language>();
};

// Workshop and control holders have the same layout and differ only in accessor names.
class WorkshopCardHolderIdentification : public OrganisationCardHolder<true> {
public:
    std::shared_ptr<Name> WorkshopName() const { return name_; }
    std::shared_ptr<Address> WorkshopAddress() const { return address_; }
    std::shared_ptr<HolderName> CardHolderName() const { return holderName_; }
};

class ControlCardHolderIdentification : public OrganisationCardHolder<true> {
public:
    std::shared_ptr<Name> ControlBodyName() const { return name_; }
    std::shared_ptr<Address> ControlBodyAddress() const { return address_; }
    std::shared_ptr<HolderName> CardHolderName() const { return holderName_; }
};

// Has no holder name, so its kWidth is HolderName::kWidth smaller than that of the workshop and
// control holders.
class CompanyCardHolderIdentification : public OrganisationCardHolder<false> {
public:
    std::shared_ptr<Name> CompanyName() const { return name_; }
    std::shared_ptr<Address> CompanyAddress() const { return address_; }
};

// The EF: exactly CardIdentification::kWidth + Holder::kWidth bytes, else 380.
template <class Holder>
class CardIdentificationEF : public CardEF {
public:
    std::shared_ptr<VYTachoData::CardIdentification> CardIdentification() const { return identification_; }

protected:
    // Protected so that each concrete EF class can return it under its own name; its type is fixed
    // by Holder, so no cast is needed.
    std::shared_ptr<Holder> holder_ = Make<Holder>();

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::CardIdentification> identification_ =
        Make<VYTachoData::CardIdentification>();
};

// Each concrete class fixes Holder for one card type; the card types' slot tables create these to
// decode the Identification FID.
class DriverCardIdentification : public CardIdentificationEF<VYTachoData::DriverCardHolderIdentification> {
public:
    std::shared_ptr<VYTachoData::DriverCardHolderIdentification> DriverCardHolderIdentification() const {
        return holder_;
    }
};

class WorkshopCardIdentification : public CardIdentificationEF<VYTachoData::WorkshopCardHolderIdentification> {
public:
    std::shared_ptr<VYTachoData::WorkshopCardHolderIdentification> WorkshopCardHolderIdentification() const {
        return holder_;
    }
};

class ControlCardIdentification : public CardIdentificationEF<VYTachoData::ControlCardHolderIdentification> {
public:
    std::shared_ptr<VYTachoData::ControlCardHolderIdentification> ControlCardHolderIdentification() const {
        return holder_;
    }
};

class CompanyCardIdentification : public CardIdentificationEF<VYTachoData::CompanyCardHolderIdentification> {
public:
    std::shared_ptr<VYTachoData::CompanyCardHolderIdentification> CompanyCardHolderIdentification() const {
        return holder_;
    }
};

}  // namespace VYTachoData
