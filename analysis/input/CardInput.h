#pragma once
// Driver and workshop cards: the day records of the activity buffer, the
// vehicles used, places, specific conditions, events and faults, all of the
// card's holder. A card with both applications is read from both: the
// first-generation one keeps the days first-generation VUs wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "card/Card.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// Adds the card's data to its holder's timeline. Control and company cards
// carry no driver activity and add nothing.
void ReadCard(const VYTachoData::Card& card, const std::string& source, TimelineSet& set);

// One daily record of a card's activity buffer.
struct CardDay {
    Time midnight = 0;
    std::vector<std::uint16_t> words;
    std::int32_t distance = 0;
    bool operator==(const CardDay&) const = default;
};

// The day records of either application in buffer order.
std::vector<CardDay> ReadCardDays(const VYTachoData::CardDriverActivity* activity);

// Days of the second application replace those of the first with the same
// date; a day both record differently is noted as a problem of the day.
std::vector<CardDay> MergeApplications(const std::vector<CardDay>& first, const std::vector<CardDay>& second,
                                       const std::string& source, std::vector<DataProblem>& problems);

// Adds the days and the vehicles the card was used in; each inserted period
// gets the vehicle in use at its start. Two records of one date keep the one
// written last and are a problem of the day. After the last record nothing is
// known; a manual entry at the end of a day holds until the next record.
void AddCardDays(std::vector<CardDay> days, std::vector<VehicleUse> uses, const std::string& source,
                 DriverTimeline& t);

}  // namespace corvane::analysis
