/*
 * Names the card-inserted bit from kRows, where 0 means inserted and 1 not inserted; any other
 * value gives "<unknown>".
 */
#include "lookup/CardStatus.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"inserted", "eingesteckt"}},
    {1, {"not inserted", "nicht eingesteckt"}},
};

}  // namespace

std::string CardStatus::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
