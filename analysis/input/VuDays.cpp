#include "input/VuDays.h"

#include <algorithm>

#include "input/ActivityWords.h"
#include "values/OdometerShort.h"

namespace corvane::analysis {

namespace {

constexpr Time kNoTime = 0xFFFFFFFF;

void AddSource(DriverTimeline& t, const std::string& source) {
    if (t.sources.empty() || t.sources.back() != source) t.sources.push_back(source);
}

}  // namespace

std::optional<std::int32_t> KnownOdometer(std::int32_t km) {
    if (km < 0 || km > VYTachoData::OdometerShort::kMax) return std::nullopt;
    return km;
}

// The drivers whose card was in while the day's activities were recorded.
std::vector<VuDayReader::Session> VuDayReader::ReadSessions(const VuDay& day) {
    std::vector<Session> sessions;
    for (const VuCardSession& r : day.sessions) {
        if (r.card.number.empty()) continue;
        DriverTimeline& t = set_.Driver(r.card.key, r.card.name, r.card.number);
        const Time begin = r.insertion, end = r.withdrawal == 0 ? kNoTime : r.withdrawal;
        sessions.push_back({&t, r.slot, begin, end});
        const auto odoBegin = KnownOdometer(r.odometerAtInsertion);
        const auto odoEnd = end == kNoTime ? std::nullopt : KnownOdometer(r.odometerAtWithdrawal);
        t.vehicles.push_back({begin, end == kNoTime ? begin : end, vehicle_, odoBegin, odoEnd});
        if (odoBegin && odoEnd && *odoEnd >= *odoBegin) t.distances.push_back({begin + (end - begin) / 2, *odoEnd - *odoBegin, false});
        AddSource(t, source_);
    }
    return sessions;
}

void VuDayReader::Add(const VuDay& day) {
    const Time midnight = day.midnight;
    const std::vector<Session> sessions = ReadSessions(day);

    std::vector<std::uint16_t> words[2];
    if (carryDay_ == midnight - kDay)
        for (int slot = 0; slot < 2; ++slot)
            if (carryWord_[slot]) words[slot].push_back(static_cast<std::uint16_t>(*carryWord_[slot] & ~0x7FF));
    for (const std::uint16_t word : day.changes) words[ActivityWord::Decode(word).slot].push_back(word);
    for (int slot = 0; slot < 2; ++slot)
        carryWord_[slot] = words[slot].empty() ? std::nullopt : std::optional<std::uint16_t>(words[slot].back());
    std::vector<Period> slotPeriods[2];
    for (int slot = 0; slot < 2; ++slot) {
        AppendDayPeriods(midnight, words[slot], slotPeriods[slot], false);
        for (Period& p : slotPeriods[slot]) p.vehicle = vehicle_;
        DriverTimeline& t = set_.Driver("vu:" + vehicle_ + ":" + std::to_string(slot + 1),
                                        vehicle_ + (slot == 0 ? " (1)" : " (2)"), "");
        t.cardSlot = true;
        t.periods.insert(t.periods.end(), slotPeriods[slot].begin(), slotPeriods[slot].end());
        // The vehicle's distance of the day before, from the odometer at the two midnights.
        if (slot == 0 && carryDay_ == midnight - kDay && day.odometerMidnight >= carryOdometer_)
            t.distances.push_back({carryDay_ + kDay / 2, day.odometerMidnight - carryOdometer_, false});
        AddSource(t, source_);
    }
    carryDay_ = midnight;
    carryOdometer_ = day.odometerMidnight;

    for (const Session& s : sessions) {
        if (s.slot < 0 || s.slot > 1) continue;
        for (Period p : slotPeriods[s.slot]) {
            p.begin = std::max(p.begin, s.begin);
            p.end = std::min(p.end, s.end);
            if (p.end <= p.begin) continue;
            s.driver->periods.push_back(std::move(p));
        }
    }
    for (const VuPlace& p : day.places)
        if (!p.card.number.empty()) set_.Driver(p.card.key, "", p.card.number).places.push_back(p.place);
    // Conditions are the vehicle's: they hold for whoever had a card in.
    for (const Condition& c : day.conditions) {
        if (c.type == 0) continue;
        for (const Session& s : sessions)
            if (s.begin <= c.time && c.time < s.end) s.driver->conditions.push_back(c);
    }
}

void VuDayReader::AddIncident(Incident incident, const std::vector<VuCard>& cards) {
    incident.vehicle = vehicle_;
    for (const VuCard& card : cards)
        if (!card.number.empty()) set_.Driver(card.key, "", card.number).incidents.push_back(incident);
}

}  // namespace corvane::analysis
