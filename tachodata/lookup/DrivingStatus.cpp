/*
 * Names the driving-status bit from one of two tables, chosen by the followingActivity_ flag that
 * the caller sets.
 */
#include "lookup/DrivingStatus.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kDriving[] = {
    {0, {"Single", "Einmannbetrieb"}},
    {1, {"Crew", "Team"}},
};

constexpr lookup::Row kFollowingActivity[] = {
    {0, {"Unknown", "Unbekannt"}},
    {1, {"Known (manual entry)", "Bekannt (manuelle Eingabe)"}},
};

}  // namespace

std::string DrivingStatus::ToString(std::string_view language) const {
    // With the flag set, 1 means a known manual entry; with it clear, 1 means crew. Other values
    // give "<unknown>".
    return lookup::TextOf(followingActivity_ ? std::span<const lookup::Row>(kFollowingActivity) : kDriving, Value(),
                          lookup::kUnknown, language);
}

}  // namespace VYTachoData
