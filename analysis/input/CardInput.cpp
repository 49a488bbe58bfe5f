#include "input/CardInput.h"

#include <algorithm>

#include "input/ActivityWords.h"
#include "input/CardG2Input.h"
#include "input/DriverIdentity.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

// The vehicle in use at each moment the card was inserted.
void AssignVehicles(std::vector<Period>& periods, std::size_t from, std::vector<VehicleUse> uses) {
    std::sort(uses.begin(), uses.end(), [](const VehicleUse& a, const VehicleUse& b) { return a.begin < b.begin; });
    for (std::size_t i = from; i < periods.size(); ++i) {
        Period& p = periods[i];
        if (p.activity == Activity::Unknown || p.manual) continue;
        auto it = std::upper_bound(uses.begin(), uses.end(), p.begin,
                                   [](Time t, const VehicleUse& v) { return t < v.begin; });
        if (it == uses.begin()) continue;
        --it;
        if (it->end < it->begin || p.begin < it->end) p.vehicle = it->registration;
    }
}

}  // namespace

void AddCardDays(const CardDriverActivity* activity, std::vector<VehicleUse> uses, const std::string& source,
                 DriverTimeline& t) {
    const std::size_t first = t.periods.size();
    std::vector<std::uint16_t> words;
    if (activity)
        for (const auto& day : *activity) {
            const Time midnight = SecondsOf(*day->ActivityRecordDate());
            words.clear();
            for (const auto& change : *day->ActivityChangeData()) words.push_back(static_cast<std::uint16_t>(change->Value()));
            AppendDayPeriods(midnight, words, t.periods);
            t.distances.push_back({midnight + kDay / 2, day->ActivityDayDistance()->Value(), true});
        }
    t.sources.push_back(source);
    t.vehicles.insert(t.vehicles.end(), uses.begin(), uses.end());
    AssignVehicles(t.periods, first, std::move(uses));
}

namespace {

std::optional<std::int32_t> Odometer(const OdometerShort& o) {
    if (o.Value() > OdometerShort::kMax) return std::nullopt;  // not available, or out of range
    return o.Value();
}

std::vector<VehicleUse> ReadVehicles(const CardVehiclesUsed& list) {
    std::vector<VehicleUse> out;
    for (const auto& r : list) {
        VehicleUse v{SecondsOf(*r->VehicleFirstUse()), SecondsOf(*r->VehicleLastUse()),
                     r->VehicleRegistration()->VehicleRegistrationNumber()->ToString(),
                     Odometer(*r->VehicleOdometerBegin()), Odometer(*r->VehicleOdometerEnd())};
        if (v.begin != 0) out.push_back(std::move(v));
    }
    return out;
}

void ReadActivityCard(const ActivityCard& card, const std::string& source, DriverTimeline& t) {
    AddCardDays(card.CardDriverActivity().get(),
                card.CardVehiclesUsed() ? ReadVehicles(*card.CardVehiclesUsed()) : std::vector<VehicleUse>{}, source, t);
    if (card.CardPlaceDailyWorkPeriod())
        for (const auto& r : *card.CardPlaceDailyWorkPeriod())
            t.places.push_back({SecondsOf(*r->EntryTime()), r->EntryTypeDailyWorkPeriod()->Value() % 2 == 0,
                                r->DailyWorkPeriodCountry()->Value(), r->DailyWorkPeriodRegion()->Value(),
                                r->VehicleOdometerValue()});
    if (card.SpecificConditions())
        for (const auto& r : *card.SpecificConditions())
            if (r->SpecificConditionType()->Value() != 0)
                t.conditions.push_back({SecondsOf(*r->EntryTime()), r->SpecificConditionType()->Value()});
    if (card.CardEventData())
        for (const auto& r : *card.CardEventData())
            if (r->EventType()->Value() != 0)
                t.incidents.push_back({SecondsOf(*r->EventBeginTime()), SecondsOf(*r->EventEndTime()),
                                       r->EventType()->Value(), false,
                                       r->EventVehicleRegistration()->VehicleRegistrationNumber()->ToString()});
    if (card.CardFaultData())
        for (const auto& r : *card.CardFaultData())
            if (r->FaultType()->Value() != 0)
                t.incidents.push_back({SecondsOf(*r->FaultBeginTime()), SecondsOf(*r->FaultEndTime()),
                                       r->FaultType()->Value(), true,
                                       r->FaultVehicleRegistration()->VehicleRegistrationNumber()->ToString()});
}

}  // namespace

void ReadCard(const Card& card, const std::string& source, TimelineSet& set) {
    // Both applications record the same days; the second generation's keeps
    // more vehicles, places and conditions, so it alone is read.
    if (card.TachographG2() && ReadCardG2(*card.TachographG2(), source, set)) return;
    if (auto driver = card.DriverCard(); driver && driver->DriverCardIdentification()) {
        const auto& id = *driver->DriverCardIdentification();
        const std::string number = id.CardIdentification()->CardNumber()->ToString();
        DriverTimeline& t = set.Driver(DriverKey(id.CardIdentification()->CardIssuingMemberState()->Value(), number),
                                       HolderNameText(*id.DriverCardHolderIdentification()->CardHolderName()), number);
        ReadActivityCard(*driver, source, t);
    } else if (auto workshop = card.WorkshopCard(); workshop && workshop->WorkshopCardIdentification()) {
        const auto& id = *workshop->WorkshopCardIdentification();
        const std::string number = id.CardIdentification()->CardNumber()->ToString();
        DriverTimeline& t = set.Driver(DriverKey(id.CardIdentification()->CardIssuingMemberState()->Value(), number),
                                       HolderNameText(*id.WorkshopCardHolderIdentification()->CardHolderName()), number);
        ReadActivityCard(*workshop, source, t);
    }
}

}  // namespace corvane::analysis
