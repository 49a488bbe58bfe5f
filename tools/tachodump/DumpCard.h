#pragma once
// The object tree of a decoded card file and its validation summary.
#include <vector>

#include "DumpValues.h"
#include "DumpVu.h"
#include "card/Card.h"

namespace tachodump {

void DumpCard(DumpContext& c, const VYTachoData::Card& card);
// One day of driver activity; both generations keep the same day records.
void PutActivityRecord(DumpContext& c, const VYTachoData::CardActivityDailyRecord& d);
// One line per EF that came with a signature, named after its property; then
// the lines of the second-generation application.
std::vector<BlockValidation> CardValidations(const VYTachoData::Card& card);

}  // namespace tachodump
