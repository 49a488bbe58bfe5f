#pragma once
// Driver and workshop cards: the day records of the activity buffer, the
// vehicles used, places, specific conditions, events and faults, all of the
// card's holder. A card that carries the second-generation application is
// read from that application (see CardG2Input.h).
#include <string>
#include <vector>

#include "card/Card.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// Adds the card's data to its holder's timeline. Control and company cards
// carry no driver activity and add nothing.
void ReadCard(const VYTachoData::Card& card, const std::string& source, TimelineSet& set);

// The day records of a card's activity buffer (either application: both
// record the same days the same way) and the vehicles the card was used in;
// each inserted period gets the vehicle in use at its start.
void AddCardDays(const VYTachoData::CardDriverActivity* activity, std::vector<VehicleUse> uses,
                 const std::string& source, DriverTimeline& t);

}  // namespace corvane::analysis
