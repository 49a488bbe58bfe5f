#pragma once
// Base of DriverCard, WorkshopCard, ControlCard and CompanyCard: the chip
// identification and certificates every card has, and the EF objects of the
// card type, kept by FID. Each card type lists its FIDs and their classes.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "card/CardEF.h"
#include "card/ChipIdentification.h"
#include "values/Certificate.h"
#include "values/Make.h"

namespace VYTachoData {

class CardObject {
public:
    // One EF of a card type: its FID and how to make the object that decodes it.
    struct EFSlot {
        std::uint16_t fid;
        std::shared_ptr<CardEF> (*make)();
    };
    template <class T>
    static std::shared_ptr<CardEF> MakeEF() {
        return VYTachoData::Make<T>();
    }

    virtual ~CardObject() = default;

    std::shared_ptr<VYTachoData::CardIccIdentification> CardIccIdentification() const { return icc_; }
    void setCardIccIdentification(std::shared_ptr<VYTachoData::CardIccIdentification> v) { icc_ = std::move(v); }
    std::shared_ptr<VYTachoData::CardChipIdentification> CardChipIdentification() const { return ic_; }
    void setCardChipIdentification(std::shared_ptr<VYTachoData::CardChipIdentification> v) { ic_ = std::move(v); }
    std::shared_ptr<Certificate> CardCertificate() const { return cardCertificate_; }
    void setCardCertificate(std::shared_ptr<Certificate> v) { cardCertificate_ = std::move(v); }
    std::shared_ptr<Certificate> MemberStateCertificate() const { return memberStateCertificate_; }
    void setMemberStateCertificate(std::shared_ptr<Certificate> v) { memberStateCertificate_ = std::move(v); }

    // True when fid is one of this card type's EFs.
    bool HasEF(std::uint16_t fid) const;
    // Decodes EF data into a new object of the class this card type keeps for
    // fid, which then replaces the previous one. False (nothing decoded) when
    // fid is not one of its EFs.
    bool DecodeEF(std::uint16_t fid, ByteView content);
    // The object decoded for fid, or null.
    std::shared_ptr<CardEF> EF(std::uint16_t fid) const;

protected:
    // The slot tables of the card type.
    explicit CardObject(std::initializer_list<std::span<const EFSlot>> tables) : tables_(tables) {}

    template <class T>
    std::shared_ptr<T> Get(std::uint16_t fid) const {
        return std::static_pointer_cast<T>(EF(fid));
    }
    void Set(std::uint16_t fid, std::shared_ptr<CardEF> ef);

private:
    const EFSlot* Slot(std::uint16_t fid) const;

    std::vector<std::span<const EFSlot>> tables_;
    std::vector<std::pair<std::uint16_t, std::shared_ptr<CardEF>>> efs_;
    std::shared_ptr<VYTachoData::CardIccIdentification> icc_;
    std::shared_ptr<VYTachoData::CardChipIdentification> ic_;
    std::shared_ptr<Certificate> cardCertificate_;
    std::shared_ptr<Certificate> memberStateCertificate_;
};

}  // namespace VYTachoData
