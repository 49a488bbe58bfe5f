#pragma once
// OLE dates as text in the form YYYY-MM-DDTHH:MM:SS.
#include <optional>
#include <string>
#include <string_view>

namespace VYUtilities {

// nullopt for anything but a valid calendar date and time of day in that form
// within the OLE range.
std::optional<double> ParseOleDate(std::string_view text);
// Rounded to the second; throws TachoError 6 outside the OLE range.
std::string FormatOleDate(double date);

}  // namespace VYUtilities
