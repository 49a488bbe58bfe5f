#pragma once
// The keys below HKEY_LOCAL_MACHINE that describe the system's time zones.
namespace VYUtilities {

inline constexpr const char* kTimeZonesKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";
inline constexpr const char* kOldTimeZonesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Time Zones";
inline constexpr const char* kVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
// The zone in use now, under the value names Windows keeps it in: Bias,
// StandardName, StandardBias, StandardStart, DaylightName, DaylightBias,
// DaylightStart, TimeZoneKeyName.
inline constexpr const char* kCurrentZoneKey = "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation";

}  // namespace VYUtilities
