/*
 * Turns a first-generation VU download into timeline data through the download's typed accessors,
 * filling the same VuDay, VuCardSession and Incident shapes as the second-generation reader.
 * ReadVu builds one VuDayReader from the overview's registration and download time. It adds every
 * activities day in order, then passes every event and then every fault, each with the cards named
 * in its slots, to AddIncident.
 */
#include "input/VuInput.h"

#include "input/DriverIdentity.h"
#include "input/VuDays.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

VuCard CardOf(const FullCardNumber& card, std::string name = {}) {
    const std::string number = card.ToString();
    // An empty card number gives a default VuCard, meaning no card in that place.
    if (number.empty()) return {};
    return {DriverKey(card), number, std::move(name)};
}

VuDay DayOf(const VYTachoData::Activity& day) {
    VuDay d;
    // Midnight is the UTC start of the day holding the record's TimeReal.
    d.midnight = UtcDayStart(SecondsOf(*day.TimeReal()));
    d.odometerMidnight = day.OdometerValueMidnight();
    for (const auto& r : *day.VuCardIWData())
        d.sessions.push_back({CardOf(*r->FullCardNumber(), HolderNameText(*r->CardHolderName())), r->CardSlotNumber(),
                              SecondsOf(*r->CardInsertionTime()), SecondsOf(*r->CardWithdrawalTime()),
                              r->VehicleOdometerValueAtInsertion(), r->VehicleOdometerValueAtWithdrawal()});
    // Each change word is taken whole from the record's value, with no byte reordering here.
    for (const auto& change : *day.VuActivityDailyData()) d.changes.push_back(static_cast<std::uint16_t>(change->Value()));
    for (const auto& r : *day.VuPlaceDailyWorkPeriodData()) {
        const PlaceRecord& place = *r->PlaceRecord();
        // As in the second generation, an even entry type counts as a work period's begin.
        d.places.push_back({CardOf(*r->FullCardNumber()),
                            {SecondsOf(*place.EntryTime()), place.EntryTypeDailyWorkPeriod()->Value() % 2 == 0,
                             place.DailyWorkPeriodCountry()->Value(), place.DailyWorkPeriodRegion()->Value(),
                             KnownOdometer(place.VehicleOdometerValue())}});
    }
    for (const auto& r : *day.VuSpecificConditionData())
        d.conditions.push_back({SecondsOf(*r->EntryTime()), r->SpecificConditionType()->Value()});
    return d;
}

// A template so event and fault records, which name their slot cards by the same accessors, share
// one reading: driver begin, co-driver begin, driver end, co-driver end.
template <class Record>
std::vector<VuCard> SlotCards(const Record& r) {
    return {CardOf(*r.CardNumberDriverSlotBegin()), CardOf(*r.CardNumberCodriverSlotBegin()),
            CardOf(*r.CardNumberDriverSlotEnd()), CardOf(*r.CardNumberCodriverSlotEnd())};
}

}  // namespace

void ReadVu(const Vu& vu, const std::string& source, TimelineSet& set) {
    // Without an overview the vehicle is empty and the download time passed to the reader is 0.
    const std::string vehicle =
        vu.Overview() ? vu.Overview()->VehicleRegistrationIdentification()->VehicleRegistrationNumber()->ToString() : "";
    VuDayReader reader(vehicle, source, set, vu.Overview() ? SecondsOf(*vu.Overview()->CurrentDateTime()) : 0);
    // A download without activities adds no days but still reads its events and faults.
    if (vu.Activities())
        for (const auto& day : *vu.Activities()) reader.Add(DayOf(*day));
    if (const auto ef = vu.EventsAndFaults()) {
        for (const auto& r : *ef->VuEventData())
            reader.AddIncident({SecondsOf(*r->EventBeginTime()), SecondsOf(*r->EventEndTime()), r->EventType()->Value(), false, {}},
                               SlotCards(*r));
        for (const auto& r : *ef->VuFaultData())
            reader.AddIncident({SecondsOf(*r->FaultBeginTime()), SecondsOf(*r->FaultEndTime()), r->FaultType()->Value(), true, {}},
                               SlotCards(*r));
    }
}

}  // namespace corvane::analysis
