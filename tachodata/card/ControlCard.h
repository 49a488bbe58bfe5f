/*
 * Gives a control card typed access to its three EFs through CardObject's FID map. Getters return
 * null until their FID has been decoded or set. A setter replaces any object DecodeEF stored for
 * the same FID.
 */
#pragma once
#include <memory>

#include "card/ApplicationIdentification.h"
#include "card/CardEntry.h"
#include "card/CardIdentification.h"
#include "card/CardObject.h"
#include "card/ControlCardControlActivityData.h"

namespace VYTachoData {

class ControlCard : public CardObject {
public:
    ControlCard();

    std::shared_ptr<ControlCardApplicationIdent> ControlCardApplicationIdentification() const {
        return Get<ControlCardApplicationIdent>(CardFid::ApplicationIdentification);
    }
    void setControlCardApplicationIdentification(std::shared_ptr<ControlCardApplicationIdent> v) {
        Set(CardFid::ApplicationIdentification, v);
    }
    std::shared_ptr<VYTachoData::ControlCardIdentification> ControlCardIdentification() const {
        return Get<VYTachoData::ControlCardIdentification>(CardFid::Identification);
    }
    void setControlCardIdentification(std::shared_ptr<VYTachoData::ControlCardIdentification> v) {
        Set(CardFid::Identification, v);
    }
    std::shared_ptr<VYTachoData::ControlCardControlActivityData> ControlCardControlActivityData() const {
        // The FID here is ControllerActivityData; because Get casts unchecked, this type must
        // match the kControlSlots entry for that FID.
        return Get<VYTachoData::ControlCardControlActivityData>(CardFid::ControllerActivityData);
    }
    void setControlCardControlActivityData(std::shared_ptr<VYTachoData::ControlCardControlActivityData> v) {
        Set(CardFid::ControllerActivityData, v);
    }
};

}  // namespace VYTachoData
