/*
 * Gives the text of the VU download bit of a control type, in English or German, from a table
 * keyed by the bit.
 */
#include "lookup/VuDownloading.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"VU not downloaded during this control activity", "FE bei dieser Kontrollaktivität nicht heruntergeladen"}},
    {1, {"VU downloaded during this control activity", "FE bei dieser Kontrollaktivität heruntergeladen"}},
};

}  // namespace

std::string VuDownloading::ToString(std::string_view language) const {
    // A value with no row reads as unknown.
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
