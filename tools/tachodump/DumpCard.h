#pragma once
// The object tree of a decoded card file and its validation summary.
#include <vector>

#include "DumpValues.h"
#include "DumpVu.h"
#include "card/Card.h"

namespace tachodump {

void DumpCard(DumpContext& c, const VYTachoData::Card& card);
// The days of driver activity, both generations keep the same day records;
// a damaged stretch of the buffer follows them as a field error.
void PutDriverActivity(DumpContext& c, const VYTachoData::CardDriverActivity& activity);
// One line per signed EF the file holds, named after its property; an EF
// whose signature is missing (a cut file) is invalid. Then the lines of the
// second-generation application.
std::vector<BlockValidation> CardValidations(const VYTachoData::Card& card);
// The driver, workshop, control or company card object; null when the file
// had none.
const VYTachoData::CardObject* CardObjectOf(const VYTachoData::Card& card);

}  // namespace tachodump
