#include "lookup/InputChannel.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// One text for every language.
constexpr lookup::Row kRows[] = {
    {0, {"D1", "D1"}},
    {1, {"D2", "D2"}},
};

}  // namespace

std::string InputChannel::ToString() const { return lookup::TextOf(kRows, Value(), lookup::kUnknown, {}); }

}  // namespace VYTachoData
