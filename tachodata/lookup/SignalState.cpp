#include "lookup/SignalState.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// One text for every language.
constexpr lookup::Row kRows[] = {
    {0, {"low", "low"}},
    {1, {"high", "high"}},
};

}  // namespace

std::string SignalState::ToString() const { return lookup::TextOf(kRows, Value(), lookup::kUnknown, {}); }

}  // namespace VYTachoData
