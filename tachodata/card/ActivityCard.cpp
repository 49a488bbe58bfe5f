/*
 * Supplies the eight EF slots shared by activity cards, each pairing a card file id with the
 * MakeEF factory for its EF type. The constructor passes them to CardObject together with the
 * derived card type's own slots.
 */
#include "ActivityCard.h"

namespace VYTachoData {
namespace {

const CardObject::EFSlot kActivitySlots[] = {
    {CardFid::EventsData, &CardObject::MakeEF<CardEventData>},
    {CardFid::FaultsData, &CardObject::MakeEF<CardFaultData>},
    {CardFid::DriverActivityData, &CardObject::MakeEF<CardDriverActivity>},
    {CardFid::VehiclesUsed, &CardObject::MakeEF<CardVehiclesUsed>},
    {CardFid::Places, &CardObject::MakeEF<CardPlaceDailyWorkPeriod>},
    {CardFid::CurrentUsage, &CardObject::MakeEF<CardCurrentUse>},
    {CardFid::ControlActivityData, &CardObject::MakeEF<CardControlActivityDataRecord>},
    {CardFid::SpecificConditions, &CardObject::MakeEF<SpecificConditions>},
};

}  // namespace

ActivityCard::ActivityCard(std::span<const EFSlot> own) : CardObject({own, kActivitySlots}) {}

}  // namespace VYTachoData
