/*
 * Names the specific condition code in English or German.
 */
#include "lookup/SpecificConditionType.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Code 0 has a row that reads unknown, so only codes above 3 take the reserved fallback, as 4
// does.
constexpr lookup::Row kRows[] = {
    {0, lookup::kUnknown},
    {1, {"Out of scope - Begin", "Kontrollgerät nicht erforderlich - Anfang"}},
    {2, {"Out of scope - End", "Kontrollgerät nicht erforderlich - Ende"}},
    {3, {"Ferry/Train crossing", "Fährüberfahrt/Zugfahrt"}},
};

}  // namespace

std::string SpecificConditionType::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kReserved, language);
}

}  // namespace VYTachoData
