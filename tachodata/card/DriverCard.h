/*
 * Gives a driver card typed access to four EFs through CardObject's FID map, on top of its
 * ActivityCard base. Getters return null until their FID has been decoded or set, and a setter
 * replaces any object DecodeEF stored. The getters cast unchecked, so their types must stay in
 * step with kDriverSlots.
 */
#pragma once
#include <memory>

#include "card/ActivityCard.h"
#include "card/ApplicationIdentification.h"
#include "card/CardDrivingLicenceInformation.h"
#include "card/CardIdentification.h"
#include "card/LastCardDownload.h"

namespace VYTachoData {

class DriverCard : public ActivityCard {
public:
    DriverCard();

    std::shared_ptr<DriverCardApplicationIdent> DriverCardApplicationIdentification() const {
        return Get<DriverCardApplicationIdent>(CardFid::ApplicationIdentification);
    }
    void setDriverCardApplicationIdentification(std::shared_ptr<DriverCardApplicationIdent> v) {
        Set(CardFid::ApplicationIdentification, v);
    }
    std::shared_ptr<VYTachoData::DriverCardIdentification> DriverCardIdentification() const {
        return Get<VYTachoData::DriverCardIdentification>(CardFid::Identification);
    }
    void setDriverCardIdentification(std::shared_ptr<VYTachoData::DriverCardIdentification> v) {
        Set(CardFid::Identification, v);
    }
    std::shared_ptr<VYTachoData::LastCardDownload> LastCardDownload() const {
        // Both this getter and the kDriverSlots entry for CardDownload use LastCardDownload;
        // changing one without the other breaks the cast.
        return Get<VYTachoData::LastCardDownload>(CardFid::CardDownload);
    }
    void setLastCardDownload(std::shared_ptr<VYTachoData::LastCardDownload> v) { Set(CardFid::CardDownload, v); }
    std::shared_ptr<VYTachoData::CardDrivingLicenceInformation> CardDrivingLicenceInformation() const {
        return Get<VYTachoData::CardDrivingLicenceInformation>(CardFid::DrivingLicenceInfo);
    }
    void setCardDrivingLicenceInformation(std::shared_ptr<VYTachoData::CardDrivingLicenceInformation> v) {
        Set(CardFid::DrivingLicenceInfo, v);
    }
};

}  // namespace VYTachoData
