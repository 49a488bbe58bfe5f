#pragma once
// First-generation driver and workshop cards: the day records of the
// activity buffer, the vehicles used, places, specific conditions, events
// and faults, all of the card's holder.
#include <string>

#include "card/Card.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// Adds the card's data to its holder's timeline. Control and company cards
// carry no driver activity and add nothing.
void ReadCard(const VYTachoData::Card& card, const std::string& source, TimelineSet& set);

}  // namespace corvane::analysis
