/*
 * Names the slot bit of an activity change, 0 for the driver and 1 for the co-driver, in English
 * or German.
 */
#include "lookup/SlotNumber.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"Driver", "Fahrer"}},
    {1, {"Co-Driver", "2. Fahrer"}},
};

}  // namespace

std::string SlotNumber::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
