#include "lookup/DrivingStatus.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"Single", "Einmannbetrieb"}},
    {1, {"Crew", "Team"}},
};

}  // namespace

std::string DrivingStatus::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
