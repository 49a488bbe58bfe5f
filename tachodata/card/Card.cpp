/*
 * Decodes a card download in two passes over its entries. The first pass collects the card and
 * member-state certificates; the second routes each entry: second-generation entries are gathered
 * and handed to TachographG2 at the end, ICC and IC go to their own objects,
 * Application_Identification creates the card object of its type, and later application EFs are
 * decoded into it or, for signatures, checked with the certificates. Both passes record each
 * entry's offset in lastEntryOffset_ before handling it.
 */
#include "Card.h"

#include <cstdio>
#include <string>
#include <vector>

#include "card/CardEntry.h"
#include "crypt/modCrypt.h"
#include "values/Signature.h"
#include "values/TachoError.h"
#include "values/SignatureChecks.h"
#include "values/Make.h"

namespace VYTachoData {
namespace {

// True for the EFs of the tachograph application of any card type.
bool IsApplicationEF(std::uint16_t fid) {
    // Built once and used only to ask HasEF; an FID counts if any of the four card types knows it.
    static const VYTachoData::DriverCard driver;
    static const VYTachoData::WorkshopCard workshop;
    static const VYTachoData::ControlCard control;
    static const VYTachoData::CompanyCard company;
    return driver.HasEF(fid) || workshop.HasEF(fid) || control.HasEF(fid) || company.HasEF(fid);
}

std::string FidText(const CardEntry& entry) {
    char text[48];
    // For example FID 0x0502 at offset 300 gives "EF 0502 at offset 300".
    std::snprintf(text, sizeof text, "EF %04X at offset %zu", entry.fid, entry.offset);
    return text;
}

std::shared_ptr<Certificate> DecodeCertificate(ByteView content) {
    auto certificate = Make<Certificate>();
    certificate->setValue(content);
    return certificate;
}

}  // namespace

Card::Certificates Card::ReadCertificates(ByteView file) {
    Certificates certificates;
    ForEachCardEntry(file, [&](const CardEntry& entry) {
        lastEntryOffset_ = entry.offset;
        if (!entry.IsData()) return;
        if (entry.fid == CardFid::CardCertificate) {
            certificates.card = DecodeCertificate(entry.content);
        } else if (entry.fid == CardFid::CaCertificate) {
            certificates.memberState = DecodeCertificate(entry.content);
            // Only computed while signature checks are enabled; otherwise certificateType_ stays
            // 0.
            if (SignatureChecks::Enabled())
                certificateType_ = modCrypt::TestCertificate(certificates.memberState->ToString());
        }
    });
    return certificates;
}

CardObject* Card::CreateCardObject(std::int32_t type) {
    // All four are cleared first, so at most one is set; an unknown type leaves all of them null.
    driverCard_.reset();
    workshopCard_.reset();
    controlCard_.reset();
    companyCard_.reset();
    switch (type) {
        case 1: return (driverCard_ = Make<VYTachoData::DriverCard>()).get();
        case 2: return (workshopCard_ = Make<VYTachoData::WorkshopCard>()).get();
        case 3: return (controlCard_ = Make<VYTachoData::ControlCard>()).get();
        case 4: return (companyCard_ = Make<VYTachoData::CompanyCard>()).get();
        default: return nullptr;
    }
}

void Card::setValue(ByteView file) {
    const modCrypt::RootKeySession keys;  // the EFs share one reading of the root keys
    // The first pass finds the certificates, which may follow the EFs they verify.
    const Certificates certificates = ReadCertificates(file);

    bool applicationMet = false;
    CardObject* card = nullptr;
    std::vector<CardEntry> secondGeneration;
    ForEachCardEntry(file, [&](const CardEntry& entry) {
        lastEntryOffset_ = entry.offset;
        // Checked for every entry ahead of the branches below, so a national signature or
        // certificate sets the flag whatever else happens to the entry.
        if (entry.type == static_cast<std::uint8_t>(CardEntryType::NationalSignature) ||
            entry.fid == CardFid::NationalCertificate)
            national_ = true;
        // Tested first, so second-generation entries never reach the first-generation branches
        // even with a matching FID.
        if (entry.IsSecondGeneration()) {
            secondGeneration.push_back(entry);
        } else if (entry.IsData() && entry.fid == CardFid::Icc) {
            icc_ = Make<VYTachoData::CardIccIdentification>();
            if (card) card->setCardIccIdentification(icc_);
            icc_->setValue(entry.content);
        } else if (entry.IsData() && entry.fid == CardFid::Ic) {
            ic_ = Make<VYTachoData::CardChipIdentification>();
            if (card) card->setCardChipIdentification(ic_);
            ic_->setValue(entry.content);
        } else if (entry.IsData() && entry.fid == CardFid::ApplicationIdentification) {
            auto type = Make<EquipmentType>();
            type->setValue(modConvert::StringToLong(Mid(entry.content, 0, 1)));
            cardType_ = type;
            applicationMet = true;
            // For an unknown type card stays null; the return only leaves this entry, and later
            // application EFs are skipped at the check below.
            card = CreateCardObject(type->Value());
            if (!card) return;
            // The certificates come from the first pass, so they are known even when their entries
            // follow this one.
            card->setCardCertificate(certificates.card);
            card->setMemberStateCertificate(certificates.memberState);
            card->setCardIccIdentification(icc_);
            card->setCardChipIdentification(ic_);
            card->DecodeEF(entry.fid, entry.content);
        } else if ((entry.IsData() || entry.IsSignature()) && IsApplicationEF(entry.fid)) {
            if (!applicationMet)
                throw TachoError(kInvalidFileFormat, FidText(entry) + " comes before the application identification");
            if (!card) return;  // a card type the library does not know
            if (entry.IsData()) {
                card->DecodeEF(entry.fid, entry.content);
            } else if (card->HasEF(entry.fid)) {
                auto ef = card->EF(entry.fid);
                if (!ef) throw TachoError(kInvalidFileFormat, "signature of " + FidText(entry) + " without its data");
                auto signature = Make<Signature>();
                signature->setValue(entry.content);
                // Certificates and card type go in before setSignature, which validates the kept
                // EF data at once.
                ef->setMemberStateCertificate(certificates.memberState);
                ef->setCardCertificate(certificates.card);
                ef->setCardType(static_cast<std::uint8_t>(cardType_->Value()));
                ef->setSignature(signature);
            }
        }
    });
    if (!secondGeneration.empty()) {
        tachographG2_ = Make<Gen2::TachographG2>();
        tachographG2_->setValue(secondGeneration);
    }
    // A file is accepted with either a first-generation Application_Identification or
    // second-generation entries.
    if (!applicationMet && !tachographG2_)
        throw TachoError(kInvalidFileFormat, "card file without application identification");
}

}  // namespace VYTachoData
