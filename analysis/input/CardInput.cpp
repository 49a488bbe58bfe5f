/*
 * Turns a driver or workshop card into its holder's timeline. ReadCard reads identity, days and
 * vehicles from the first-generation application. It lets ReadCardG2 merge the second
 * application's days and vehicles into the same vectors and create the timeline, then adds the
 * first-generation places, conditions, events and faults. AddCardDays runs last: it keeps one
 * record per date, converts the days to periods through AppendDayPeriods and records daily
 * distances. It then tags with vehicles only the periods it appended, starting from the index it
 * noted on entry.
 */
#include "input/CardInput.h"

#include <algorithm>
#include <map>

#include "input/ActivityWords.h"
#include "input/CardG2Input.h"
#include "input/DriverIdentity.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

// The vehicle in use at each moment the card was inserted.
void AssignVehicles(std::vector<Period>& periods, std::size_t from, std::vector<VehicleUse> uses) {
    // Sorting by first use lets upper_bound find the last use that started at or before each
    // period's start.
    std::sort(uses.begin(), uses.end(), [](const VehicleUse& a, const VehicleUse& b) { return a.begin < b.begin; });
    for (std::size_t i = from; i < periods.size(); ++i) {
        Period& p = periods[i];
        // Unknown and manual periods get no vehicle.
        if (p.activity == Activity::Unknown || p.manual) continue;
        auto it = std::upper_bound(uses.begin(), uses.end(), p.begin,
                                   [](Time t, const VehicleUse& v) { return t < v.begin; });
        // No recorded use had started by the period's start.
        if (it == uses.begin()) continue;
        --it;
        // A use covers the period when it ends after the period's start; a use whose end is before
        // its begin is taken as still open. For example, a use from 08:00 to 12:00 tags a period
        // starting at 10:00 but not one starting at 12:00.
        if (it->end < it->begin || p.begin < it->end) p.vehicle = it->registration;
    }
}

}  // namespace

std::vector<CardDay> ReadCardDays(const CardDriverActivity* activity) {
    std::vector<CardDay> days;
    if (!activity) return days;
    for (const auto& day : *activity) {
        // The record date is snapped to the start of its UTC day.
        CardDay d{UtcDayStart(SecondsOf(*day->ActivityRecordDate())), {}, day->ActivityDayDistance()->Value()};
        for (const auto& change : *day->ActivityChangeData()) d.words.push_back(static_cast<std::uint16_t>(change->Value()));
        days.push_back(std::move(d));
    }
    return days;
}

std::vector<CardDay> MergeApplications(const std::vector<CardDay>& first, const std::vector<CardDay>& second,
                                       const std::string& source, std::vector<DataProblem>& problems) {
    std::map<Time, const CardDay*> secondByDate;
    // If `second` repeats a date, the later record is the one compared.
    for (const CardDay& d : second) secondByDate[d.midnight] = &d;
    std::vector<CardDay> out;
    for (const CardDay& d : first) {
        const auto it = secondByDate.find(d.midnight);
        // A first-application day with no counterpart is kept. One with a counterpart is dropped
        // in favour of the second's copy, and a mismatch is only reported.
        if (it == secondByDate.end()) out.push_back(d);
        else if (!(*it->second == d)) problems.push_back({d.midnight, d.midnight + kDay, ProblemKind::ApplicationsDisagree, source});
    }
    // The result holds the first-only days followed by every second-application day. AddCardDays'
    // stable sort later puts them in date order.
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

void AddCardDays(std::vector<CardDay> days, std::vector<VehicleUse> uses, const std::string& source,
                 DriverTimeline& t) {
    // Periods before this index came from other sources and are left untouched by AssignVehicles.
    const std::size_t first = t.periods.size();
    // The record written last wins; the buffer order is kept among equal dates.
    std::stable_sort(days.begin(), days.end(), [](const CardDay& a, const CardDay& b) { return a.midnight < b.midnight; });
    // After an erase, i stays on the survivor, so a run of three records of one date keeps only
    // the last. Each differing adjacent pair is reported.
    for (std::size_t i = 0; i + 1 < days.size();) {
        if (days[i].midnight != days[i + 1].midnight) {
            ++i;
            continue;
        }
        if (!(days[i] == days[i + 1]))
            t.problems.push_back({days[i].midnight, days[i].midnight + kDay, ProblemKind::DuplicateDay, source});
        days.erase(days.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        const CardDay& day = days[i];
        Time lastEnd = day.midnight + kDay;
        if (i + 1 == days.size()) {
            lastEnd = day.midnight;  // nothing after the card's last entry is known
        } else if (!day.words.empty()) {
            const ActivityWord last = ActivityWord::Decode(day.words.back());
            const CardDay& next = days[i + 1];
            // A day ending in a card-out change entered by hand, followed by a gap of days, holds
            // that entry until the next record's first change. For example, a next record three
            // days later whose first change is at minute 480 gives a lastEnd of next.midnight plus
            // 480 minutes.
            if (last.cardOut && last.drivingStatus && next.midnight > day.midnight + kDay)
                lastEnd = next.midnight + (next.words.empty() ? 0 : std::min(ActivityWord::Decode(next.words.front()).minute, 1440) * kMinute);
        }
        AppendDayPeriods({day.midnight, day.words, lastEnd}, t.periods, t.problems, source);
        // The card's daily distance is placed at midday of its date and flagged true.
        t.distances.push_back({day.midnight + kDay / 2, day.distance, true});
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
        // Vehicle records without a first-use time are dropped.
        if (v.begin != 0) out.push_back(std::move(v));
    }
    return out;
}

// Places, conditions, events and faults of the first-generation application.
void ReadActivityCardLists(const ActivityCard& card, DriverTimeline& t) {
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
    const ActivityCard* gen1 = nullptr;
    std::string key, name, number;
    // The driver application is preferred to the workshop one. A card with neither leaves gen1
    // null and the key empty.
    if (auto driver = card.DriverCard(); driver && driver->DriverCardIdentification()) {
        const auto& id = *driver->DriverCardIdentification();
        number = id.CardIdentification()->CardNumber()->ToString();
        key = DriverKey(id.CardIdentification()->CardIssuingMemberState()->Value(), number);
        name = HolderNameText(*id.DriverCardHolderIdentification()->CardHolderName());
        gen1 = driver.get();
    } else if (auto workshop = card.WorkshopCard(); workshop && workshop->WorkshopCardIdentification()) {
        const auto& id = *workshop->WorkshopCardIdentification();
        number = id.CardIdentification()->CardNumber()->ToString();
        key = DriverKey(id.CardIdentification()->CardIssuingMemberState()->Value(), number);
        name = HolderNameText(*id.WorkshopCardHolderIdentification()->CardHolderName());
        gen1 = workshop.get();
    }
    std::vector<CardDay> days = gen1 ? ReadCardDays(gen1->CardDriverActivity().get()) : std::vector<CardDay>{};
    std::vector<VehicleUse> uses =
        gen1 && gen1->CardVehiclesUsed() ? ReadVehicles(*gen1->CardVehiclesUsed()) : std::vector<VehicleUse>{};
    // ReadCardG2 may create the timeline and rewrites `days` and `uses` in place.
    DriverTimeline* t = card.TachographG2() ? ReadCardG2(*card.TachographG2(), source, set, days, uses) : nullptr;
    // A card with no readable identification in either application adds nothing.
    if (!t && !gen1) return;
    // Without a second application, the timeline is keyed by the first-generation identity.
    if (!t) t = &set.Driver(key, name, number);
    if (gen1) ReadActivityCardLists(*gen1, *t);
    AddCardDays(std::move(days), std::move(uses), source, *t);
}

}  // namespace corvane::analysis
