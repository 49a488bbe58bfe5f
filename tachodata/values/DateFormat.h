#pragma once
// Date and time patterns of DateTimeFormat / TimeFormat arguments.
#include <chrono>
#include <string>
#include <string_view>

namespace VYTachoData {

// Formats t (no time-zone conversion) with pattern. Letters, in either case:
// yyyy year, yy two-digit year, mm/m month, dd/d day, hh/h hour (0-23),
// nn/n minute, ss/s second; a doubled letter pads to two digits. Every other
// character is copied.
std::string FormatDateTime(std::chrono::sys_seconds t, std::string_view pattern);

}  // namespace VYTachoData
