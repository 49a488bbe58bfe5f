#pragma once
// What a VU download of either generation records per day, in the terms of
// the timeline model; one walk turns it into the drivers' timelines and
// those of the VU's card slots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Timeline.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// A card as a VU names it.
struct VuCard {
    std::string key, number, name;  // empty number: no card
};

// One insertion of a card in a slot (0 driver, 1 co-driver).
struct VuCardSession {
    VuCard card;
    int slot = 0;
    Time insertion = 0, withdrawal = 0;  // withdrawal 0: still in
    std::int32_t odometerAtInsertion = -1, odometerAtWithdrawal = -1;
};

struct VuPlace {
    VuCard card;
    Place place;
};

struct VuDay {
    Time midnight = 0;
    std::int32_t odometerMidnight = 0;  // at the end of the day
    std::vector<VuCardSession> sessions;
    std::vector<std::uint16_t> changes;  // activity change words of both slots
    std::vector<VuPlace> places;
    std::vector<Condition> conditions;
};

// The odometer as a VU records it (3 bytes), where it is a value.
std::optional<std::int32_t> KnownOdometer(std::int32_t km);

// Reads a download's days in order: a slot's last activity of a day runs on
// past midnight until its next change, and on the day of the download until
// the download time (`downloaded`, 0 where the download does not say).
class VuDayReader {
public:
    VuDayReader(std::string vehicle, std::string source, TimelineSet& set, Time downloaded)
        : vehicle_(std::move(vehicle)), source_(std::move(source)), set_(set), downloaded_(downloaded) {}
    void Add(const VuDay& day);
    // An event or fault, to each driver whose card the VU names with it.
    void AddIncident(Incident incident, const std::vector<VuCard>& cards);

private:
    struct Session {
        DriverTimeline* driver;
        int slot;
        Time begin, end;  // whole minutes, as the activity changes; end is the download time while the card is still in
    };
    std::vector<Session> ReadSessions(const VuDay& day);
    void ReportDrivingWithoutCard(const std::vector<Period>& driverSlot, const std::vector<Session>& sessions,
                                  DriverTimeline& slot);

    std::string vehicle_, source_;
    TimelineSet& set_;
    Time downloaded_;
    Time carryDay_ = -1;
    std::optional<std::uint16_t> carryWord_[2];
    std::int32_t carryOdometer_ = 0;  // at midnight
};

}  // namespace corvane::analysis
