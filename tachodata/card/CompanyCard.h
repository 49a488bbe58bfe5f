/*
 * Gives a company card typed access to its three EFs, with each getter and setter going through
 * CardObject's FID map. Getters return null until the FID has been decoded or set. A setter
 * replaces whatever DecodeEF stored for that FID.
 */
#pragma once
#include <memory>

#include "card/ApplicationIdentification.h"
#include "card/CardEntry.h"
#include "card/CardIdentification.h"
#include "card/CardObject.h"
#include "card/CompanyActivityData.h"

namespace VYTachoData {

class CompanyCard : public CardObject {
public:
    CompanyCard();

    std::shared_ptr<CompanyCardApplicationIdent> CompanyCardApplicationIdentification() const {
        // Get casts without checking, so this type must match the kCompanySlots entry for
        // ApplicationIdentification.
        return Get<CompanyCardApplicationIdent>(CardFid::ApplicationIdentification);
    }
    void setCompanyCardApplicationIdentification(std::shared_ptr<CompanyCardApplicationIdent> v) {
        Set(CardFid::ApplicationIdentification, v);
    }
    std::shared_ptr<VYTachoData::CompanyCardIdentification> CompanyCardIdentification() const {
        return Get<VYTachoData::CompanyCardIdentification>(CardFid::Identification);
    }
    void setCompanyCardIdentification(std::shared_ptr<VYTachoData::CompanyCardIdentification> v) {
        Set(CardFid::Identification, v);
    }
    std::shared_ptr<VYTachoData::CompanyActivityData> CompanyActivityData() const {
        return Get<VYTachoData::CompanyActivityData>(CardFid::CompanyActivityData);
    }
    void setCompanyActivityData(std::shared_ptr<VYTachoData::CompanyActivityData> v) {
        Set(CardFid::CompanyActivityData, v);
    }
};

}  // namespace VYTachoData
