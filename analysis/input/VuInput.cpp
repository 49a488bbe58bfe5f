#include "input/VuInput.h"

#include <algorithm>

#include "input/ActivityWords.h"
#include "input/DriverIdentity.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

constexpr Time kNoTime = 0xFFFFFFFF;

struct Session {
    DriverTimeline* driver;
    int slot;
    Time begin, end;  // end is open (kNoTime) while the card is still in
};

std::optional<std::int32_t> KnownOdometer(std::int32_t km) {
    if (km < 0 || km > OdometerShort::kMax) return std::nullopt;
    return km;
}

// The drivers whose card was in while the day's activities were recorded.
std::vector<Session> ReadSessions(const VuCardIWData& records, const std::string& vehicle, const std::string& source,
                                  TimelineSet& set) {
    std::vector<Session> sessions;
    for (const auto& r : records) {
        const std::string number = r->FullCardNumber()->ToString();
        if (number.empty()) continue;
        DriverTimeline& t = set.Driver(DriverKey(*r->FullCardNumber()), HolderNameText(*r->CardHolderName()), number);
        Time begin = SecondsOf(*r->CardInsertionTime()), end = SecondsOf(*r->CardWithdrawalTime());
        if (end == 0) end = kNoTime;
        sessions.push_back({&t, r->CardSlotNumber(), begin, end});
        const auto odoBegin = KnownOdometer(r->VehicleOdometerValueAtInsertion());
        const auto odoEnd = end == kNoTime ? std::nullopt : KnownOdometer(r->VehicleOdometerValueAtWithdrawal());
        t.vehicles.push_back({begin, end == kNoTime ? begin : end, vehicle, odoBegin, odoEnd});
        if (odoBegin && odoEnd && *odoEnd >= *odoBegin) t.distances.push_back({begin + (end - begin) / 2, *odoEnd - *odoBegin, false});
        if (t.sources.empty() || t.sources.back() != source) t.sources.push_back(source);
    }
    return sessions;
}

// The last change of each slot on the day before: a slot's activity runs on
// past midnight until its next change.
struct Carry {
    Time day = -1;
    std::optional<std::uint16_t> word[2];
    std::int32_t odometer = 0;  // at midnight
};

void ReadDay(const VYTachoData::Activity& day, const std::string& vehicle, const std::string& source, TimelineSet& set,
             Carry& carry) {
    const Time midnight = SecondsOf(*day.TimeReal());
    const std::vector<Session> sessions = ReadSessions(*day.VuCardIWData(), vehicle, source, set);

    std::vector<std::uint16_t> words[2];
    if (carry.day == midnight - kDay)
        for (int slot = 0; slot < 2; ++slot)
            if (carry.word[slot]) words[slot].push_back(static_cast<std::uint16_t>(*carry.word[slot] & ~0x7FF));
    for (const auto& change : *day.VuActivityDailyData()) {
        const auto word = static_cast<std::uint16_t>(change->Value());
        words[ActivityWord::Decode(word).slot].push_back(word);
    }
    for (int slot = 0; slot < 2; ++slot)
        carry.word[slot] = words[slot].empty() ? std::nullopt : std::optional<std::uint16_t>(words[slot].back());
    std::vector<Period> slotPeriods[2];
    for (int slot = 0; slot < 2; ++slot) {
        AppendDayPeriods(midnight, words[slot], slotPeriods[slot], false);
        for (Period& p : slotPeriods[slot]) p.vehicle = vehicle;
        DriverTimeline& t = set.Driver("vu:" + vehicle + ":" + std::to_string(slot + 1),
                                       vehicle + (slot == 0 ? " (1)" : " (2)"), "");
        t.cardSlot = true;
        t.periods.insert(t.periods.end(), slotPeriods[slot].begin(), slotPeriods[slot].end());
        // The vehicle's distance of the day before, from the odometer at the two midnights.
        if (slot == 0 && carry.day == midnight - kDay && day.OdometerValueMidnight() >= carry.odometer)
            t.distances.push_back({carry.day + kDay / 2, day.OdometerValueMidnight() - carry.odometer, false});
        if (t.sources.empty() || t.sources.back() != source) t.sources.push_back(source);
    }
    carry.day = midnight;
    carry.odometer = day.OdometerValueMidnight();

    for (const Session& s : sessions) {
        if (s.slot < 0 || s.slot > 1) continue;
        for (Period p : slotPeriods[s.slot]) {
            p.begin = std::max(p.begin, s.begin);
            p.end = std::min(p.end, s.end);
            if (p.end <= p.begin) continue;
            s.driver->periods.push_back(std::move(p));
        }
    }
    for (const auto& r : *day.VuPlaceDailyWorkPeriodData()) {
        const std::string number = r->FullCardNumber()->ToString();
        if (number.empty()) continue;
        const PlaceRecord& place = *r->PlaceRecord();
        set.Driver(DriverKey(*r->FullCardNumber()), "", number)
            .places.push_back({SecondsOf(*place.EntryTime()), place.EntryTypeDailyWorkPeriod()->Value() % 2 == 0,
                               place.DailyWorkPeriodCountry()->Value(), place.DailyWorkPeriodRegion()->Value(),
                               KnownOdometer(place.VehicleOdometerValue())});
    }
    // Conditions are the vehicle's: they hold for whoever had a card in.
    for (const auto& r : *day.VuSpecificConditionData()) {
        const Condition c{SecondsOf(*r->EntryTime()), r->SpecificConditionType()->Value()};
        if (c.type == 0) continue;
        for (const Session& s : sessions)
            if (s.begin <= c.time && c.time < s.end) s.driver->conditions.push_back(c);
    }
}

template <class Record>
void AddIncident(const Record& r, const Incident& incident, TimelineSet& set) {
    for (const auto& card : {r.CardNumberDriverSlotBegin(), r.CardNumberCodriverSlotBegin(), r.CardNumberDriverSlotEnd(),
                             r.CardNumberCodriverSlotEnd()}) {
        const std::string number = card->ToString();
        if (number.empty()) continue;
        auto& incidents = set.Driver(DriverKey(*card), "", number).incidents;
        incidents.push_back(incident);
    }
}

}  // namespace

void ReadVu(const Vu& vu, const std::string& source, TimelineSet& set) {
    const std::string vehicle =
        vu.Overview() ? vu.Overview()->VehicleRegistrationIdentification()->VehicleRegistrationNumber()->ToString() : "";
    if (vu.Activities()) {
        Carry carry;
        for (const auto& day : *vu.Activities()) ReadDay(*day, vehicle, source, set, carry);
    }
    if (const auto ef = vu.EventsAndFaults()) {
        for (const auto& r : *ef->VuEventData())
            AddIncident(*r, {SecondsOf(*r->EventBeginTime()), SecondsOf(*r->EventEndTime()), r->EventType()->Value(), false, vehicle}, set);
        for (const auto& r : *ef->VuFaultData())
            AddIncident(*r, {SecondsOf(*r->FaultBeginTime()), SecondsOf(*r->FaultEndTime()), r->FaultType()->Value(), true, vehicle}, set);
    }
}

}  // namespace corvane::analysis
