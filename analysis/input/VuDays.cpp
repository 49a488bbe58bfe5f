/*
 * Spreads a VU's daily records over timelines. Each card slot gets its own timeline keyed by
 * vehicle and slot number. Each card session hands the slot's periods, clipped to its insertion
 * and withdrawal, to the card holder's timeline. VuDayReader keeps state between days: the last
 * word of each slot, the previous midnight and its odometer. Add must therefore be called in
 * ascending date order for activities to carry over midnight and for daily distances to appear.
 * Driving in the driver slot outside any slot-0 session is reported as a problem on that slot's
 * timeline.
 */
#include "input/VuDays.h"

#include <algorithm>

#include "input/ActivityWords.h"
#include "values/OdometerShort.h"

namespace corvane::analysis {

namespace {

// This is the end given to a session whose card is still in when the download time is not after
// its insertion.
constexpr Time kNoTime = 0xFFFFFFFF;

// Drops the part of t below a whole minute.
Time minute(Time t) { return t - t % kMinute; }

void AddSource(DriverTimeline& t, const std::string& source) {
    // Only a repeat of the last source is avoided; an earlier source can appear again.
    if (t.sources.empty() || t.sources.back() != source) t.sources.push_back(source);
}

}  // namespace

std::optional<std::int32_t> KnownOdometer(std::int32_t km) {
    // Negative values and values above OdometerShort::kMax read as unknown.
    if (km < 0 || km > VYTachoData::OdometerShort::kMax) return std::nullopt;
    return km;
}

// The drivers whose card was in while the day's activities were recorded.
std::vector<VuDayReader::Session> VuDayReader::ReadSessions(const VuDay& day) {
    std::vector<Session> sessions;
    // The VU records activity changes to the minute: insertion and withdrawal
    // times with seconds would leave slivers of a minute unknown.
    for (const VuCardSession& r : day.sessions) {
        // Sessions without a card number add nothing.
        if (r.card.number.empty()) continue;
        DriverTimeline& t = set_.Driver(r.card.key, r.card.name, r.card.number);
        const bool stillIn = r.withdrawal == 0;
        const Time begin = minute(r.insertion),
                   end = !stillIn ? minute(r.withdrawal) : downloaded_ > begin ? minute(downloaded_) : kNoTime;
        sessions.push_back({&t, r.slot, begin, end});
        const auto odoBegin = KnownOdometer(r.odometerAtInsertion);
        const auto odoEnd = stillIn ? std::nullopt : KnownOdometer(r.odometerAtWithdrawal);
        // For a card still in, the vehicle use ends where it began and has no end odometer.
        t.vehicles.push_back({r.insertion, stillIn ? r.insertion : r.withdrawal, vehicle_, odoBegin, odoEnd});
        // The distance is placed at the session's midpoint, only when both odometers are known and
        // do not run backwards. For example, 1000 to 1250 gives 250.
        if (odoBegin && odoEnd && *odoEnd >= *odoBegin) t.distances.push_back({begin + (end - begin) / 2, *odoEnd - *odoBegin, false});
        AddSource(t, source_);
    }
    return sessions;
}

void VuDayReader::Add(const VuDay& day) {
    const Time midnight = day.midnight;
    const std::vector<Session> sessions = ReadSessions(day);

    std::vector<std::uint16_t> words[2];
    // When the previous day added was exactly the day before, each slot starts with that day's
    // last word with its minute bits cleared. The activity in force at midnight therefore starts
    // at 00:00.
    if (carryDay_ == midnight - kDay)
        for (int slot = 0; slot < 2; ++slot)
            if (carryWord_[slot]) words[slot].push_back(static_cast<std::uint16_t>(*carryWord_[slot] & ~0x7FF));
    // Each word goes to the slot named by its top bit.
    for (const std::uint16_t word : day.changes) words[ActivityWord::Decode(word).slot].push_back(word);
    for (int slot = 0; slot < 2; ++slot)
        carryWord_[slot] = words[slot].empty() ? std::nullopt : std::optional<std::uint16_t>(words[slot].back());
    std::vector<Period> slotPeriods[2];
    // Known until the end of the day, or until the download on its day.
    const Time lastEnd = downloaded_ > midnight && downloaded_ < midnight + kDay ? minute(downloaded_)
                                                                                 : midnight + kDay;
    DriverTimeline* slots[2];
    for (int slot = 0; slot < 2; ++slot) {
        // Slot timelines are keyed "vu:<vehicle>:1" and "vu:<vehicle>:2", with no card number.
        DriverTimeline& t = set_.Driver("vu:" + vehicle_ + ":" + std::to_string(slot + 1),
                                        vehicle_ + (slot == 0 ? " (1)" : " (2)"), "");
        slots[slot] = &t;
        // With false, the slot's activity is kept whether or not a card was in.
        AppendDayPeriods({midnight, words[slot], lastEnd}, slotPeriods[slot], t.problems, source_, false);
        for (Period& p : slotPeriods[slot]) p.vehicle = vehicle_;
        t.cardSlot = true;
        t.periods.insert(t.periods.end(), slotPeriods[slot].begin(), slotPeriods[slot].end());
        // The day's distance: the odometer at its end less that at the end of the day before.
        if (slot == 0 && carryDay_ == midnight - kDay && day.odometerMidnight >= carryOdometer_)
            t.distances.push_back({midnight + kDay / 2, day.odometerMidnight - carryOdometer_, false});
        AddSource(t, source_);
    }
    // Only the driver slot, slot 0, is checked.
    ReportDrivingWithoutCard(slotPeriods[0], sessions, *slots[0]);
    carryDay_ = midnight;
    carryOdometer_ = day.odometerMidnight;

    for (const Session& s : sessions) {
        if (s.slot < 0 || s.slot > 1) continue;
        // Each period is copied and clipped to the session. For example, a period from 08:00 to
        // 12:00 with the card inserted at 09:30 gives 09:30 to 12:00.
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

// Driving recorded in the driver slot while no card was in it.
void VuDayReader::ReportDrivingWithoutCard(const std::vector<Period>& driverSlot, const std::vector<Session>& sessions,
                                           DriverTimeline& slot) {
    for (const Period& p : driverSlot) {
        if (p.activity != Activity::Driving) continue;
        // The check starts from the whole driving period and subtracts each slot-0 session in
        // turn.
        std::vector<std::pair<Time, Time>> uncovered{{p.begin, p.end}};
        for (const Session& s : sessions) {
            if (s.slot != 0) continue;
            std::vector<std::pair<Time, Time>> rest;
            for (const auto& [b, e] : uncovered) {
                // The pieces before and after the session survive. For example, 10:00 to 11:00
                // minus a session from 10:20 to 10:40 leaves 10:00 to 10:20 and 10:40 to 11:00.
                if (s.begin > b) rest.emplace_back(b, std::min(e, s.begin));
                if (s.end < e) rest.emplace_back(std::max(b, s.end), e);
            }
            std::erase_if(rest, [](const auto& r) { return r.second <= r.first; });
            uncovered = std::move(rest);
        }
        for (const auto& [b, e] : uncovered) {
            auto& problems = slot.problems;
            // An uncovered piece that starts where the last such problem ends extends it instead
            // of adding a new one.
            if (!problems.empty() && problems.back().kind == ProblemKind::DrivingWithoutCard && problems.back().end == b)
                problems.back().end = e;
            else
                problems.push_back({b, e, ProblemKind::DrivingWithoutCard, source_});
        }
    }
}

void VuDayReader::AddIncident(Incident incident, const std::vector<VuCard>& cards) {
    // Each card named gets its own copy of the incident, tagged with this vehicle.
    incident.vehicle = vehicle_;
    for (const VuCard& card : cards)
        if (!card.number.empty()) set_.Driver(card.key, "", card.number).incidents.push_back(incident);
}

}  // namespace corvane::analysis
