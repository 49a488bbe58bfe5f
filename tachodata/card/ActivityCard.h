/*
 * Gives typed access to the EFs that ActivityCard registers. Each getter asks Get<T> for the
 * object stored under one CardFid, typed as that EF, and each setter stores a new object under the
 * same id through Set. The ids here match the slot table in ActivityCard.cpp, so each getter finds
 * the object its slot created. The constructor is protected, so only a derived card type builds
 * one, passing the slots of its own EFs.
 */
#pragma once
// The EFs that driver and workshop cards both have: what a card records while
// it is used for driving.
#include <memory>
#include <span>

#include "card/CardControlActivityDataRecord.h"
#include "card/CardCurrentUse.h"
#include "card/CardDriverActivity.h"
#include "card/CardEntry.h"
#include "card/CardEventData.h"
#include "card/CardObject.h"
#include "card/CardPlaceDailyWorkPeriod.h"
#include "card/CardVehiclesUsed.h"
#include "card/SpecificConditions.h"

namespace VYTachoData {

class ActivityCard : public CardObject {
public:
    // Inside the class each getter's name hides the EF type of the same name, so types are written
    // with the VYTachoData:: prefix. Dropping the prefix would name the member function instead.
    std::shared_ptr<VYTachoData::CardEventData> CardEventData() const {
        return Get<VYTachoData::CardEventData>(CardFid::EventsData);
    }
    void setCardEventData(std::shared_ptr<VYTachoData::CardEventData> v) { Set(CardFid::EventsData, v); }
    std::shared_ptr<VYTachoData::CardFaultData> CardFaultData() const {
        return Get<VYTachoData::CardFaultData>(CardFid::FaultsData);
    }
    void setCardFaultData(std::shared_ptr<VYTachoData::CardFaultData> v) { Set(CardFid::FaultsData, v); }
    std::shared_ptr<VYTachoData::CardDriverActivity> CardDriverActivity() const {
        return Get<VYTachoData::CardDriverActivity>(CardFid::DriverActivityData);
    }
    void setCardDriverActivity(std::shared_ptr<VYTachoData::CardDriverActivity> v) {
        Set(CardFid::DriverActivityData, v);
    }
    std::shared_ptr<VYTachoData::CardVehiclesUsed> CardVehiclesUsed() const {
        return Get<VYTachoData::CardVehiclesUsed>(CardFid::VehiclesUsed);
    }
    void setCardVehiclesUsed(std::shared_ptr<VYTachoData::CardVehiclesUsed> v) { Set(CardFid::VehiclesUsed, v); }
    // The Places id holds the CardPlaceDailyWorkPeriod EF, and CurrentUsage below holds
    // CardCurrentUse. The names differ, and the pairing follows the slot table.
    std::shared_ptr<VYTachoData::CardPlaceDailyWorkPeriod> CardPlaceDailyWorkPeriod() const {
        return Get<VYTachoData::CardPlaceDailyWorkPeriod>(CardFid::Places);
    }
    void setCardPlaceDailyWorkPeriod(std::shared_ptr<VYTachoData::CardPlaceDailyWorkPeriod> v) {
        Set(CardFid::Places, v);
    }
    std::shared_ptr<VYTachoData::CardCurrentUse> CardCurrentUse() const {
        return Get<VYTachoData::CardCurrentUse>(CardFid::CurrentUsage);
    }
    void setCardCurrentUse(std::shared_ptr<VYTachoData::CardCurrentUse> v) { Set(CardFid::CurrentUsage, v); }
    std::shared_ptr<VYTachoData::CardControlActivityDataRecord> CardControlActivityDataRecord() const {
        return Get<VYTachoData::CardControlActivityDataRecord>(CardFid::ControlActivityData);
    }
    void setCardControlActivityDataRecord(std::shared_ptr<VYTachoData::CardControlActivityDataRecord> v) {
        Set(CardFid::ControlActivityData, v);
    }
    std::shared_ptr<VYTachoData::SpecificConditions> SpecificConditions() const {
        return Get<VYTachoData::SpecificConditions>(CardFid::SpecificConditions);
    }
    void setSpecificConditions(std::shared_ptr<VYTachoData::SpecificConditions> v) {
        Set(CardFid::SpecificConditions, v);
    }

protected:
    // own: the slots of the card type's other EFs.
    explicit ActivityCard(std::span<const EFSlot> own);
};

}  // namespace VYTachoData
