/*
 * Gives a workshop card typed access to four EFs on top of what ActivityCard provides. Each getter
 * and setter pair goes through the base's Get and Set with the same CardFid, so a setter replaces
 * exactly what its getter then returns, cast to the type named there.
 */
#pragma once
#include <memory>

#include "card/ActivityCard.h"
#include "card/ApplicationIdentification.h"
#include "card/CardIdentification.h"
#include "card/NoOfCalibrationsSinceDownload.h"
#include "card/WorkshopCardCalibrationData.h"

namespace VYTachoData {

class WorkshopCard : public ActivityCard {
public:
    WorkshopCard();

    // On this card the content stored under the application identification FID is requested as the
    // workshop variant of that structure.
    std::shared_ptr<WorkshopCardApplicationIdent> WorkshopCardApplicationIdentification() const {
        return Get<WorkshopCardApplicationIdent>(CardFid::ApplicationIdentification);
    }
    void setWorkshopCardApplicationIdentification(std::shared_ptr<WorkshopCardApplicationIdent> v) {
        Set(CardFid::ApplicationIdentification, v);
    }
    std::shared_ptr<VYTachoData::WorkshopCardIdentification> WorkshopCardIdentification() const {
        return Get<VYTachoData::WorkshopCardIdentification>(CardFid::Identification);
    }
    void setWorkshopCardIdentification(std::shared_ptr<VYTachoData::WorkshopCardIdentification> v) {
        Set(CardFid::Identification, v);
    }
    std::shared_ptr<VYTachoData::NoOfCalibrationsSinceDownload> NoOfCalibrationsSinceDownload() const {
        return Get<VYTachoData::NoOfCalibrationsSinceDownload>(CardFid::CalibrationsSinceDownload);
    }
    void setNoOfCalibrationsSinceDownload(std::shared_ptr<VYTachoData::NoOfCalibrationsSinceDownload> v) {
        Set(CardFid::CalibrationsSinceDownload, v);
    }
    // The calibration records sit under CardFid::Calibration as a cyclic list that also carries
    // the calibration total.
    std::shared_ptr<VYTachoData::WorkshopCardCalibrationData> WorkshopCardCalibrationData() const {
        return Get<VYTachoData::WorkshopCardCalibrationData>(CardFid::Calibration);
    }
    void setWorkshopCardCalibrationData(std::shared_ptr<VYTachoData::WorkshopCardCalibrationData> v) {
        Set(CardFid::Calibration, v);
    }
};

}  // namespace VYTachoData
