#include "ActivityCard.h"

namespace VYTachoData {
namespace {

const CardObject::EFSlot kActivitySlots[] = {
    {CardFid::EventsData, &CardObject::Make<CardEventData>},
    {CardFid::FaultsData, &CardObject::Make<CardFaultData>},
    {CardFid::DriverActivityData, &CardObject::Make<CardDriverActivity>},
    {CardFid::VehiclesUsed, &CardObject::Make<CardVehiclesUsed>},
    {CardFid::Places, &CardObject::Make<CardPlaceDailyWorkPeriod>},
    {CardFid::CurrentUsage, &CardObject::Make<CardCurrentUse>},
    {CardFid::ControlActivityData, &CardObject::Make<CardControlActivityDataRecord>},
    {CardFid::SpecificConditions, &CardObject::Make<SpecificConditions>},
};

}  // namespace

ActivityCard::ActivityCard(std::span<const EFSlot> own) : CardObject({own, kActivitySlots}) {}

}  // namespace VYTachoData
