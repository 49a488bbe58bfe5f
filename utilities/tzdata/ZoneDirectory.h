#pragma once
// The zones of a tzdata folder (/usr/share/zoneinfo), by name.
#include "tzdata/ZoneRules.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace VYUtilities {

// Every TZif file below `root` under its relative name ("Europe/Berlin"),
// leaving out the "posix" and "right" copies and the "posixrules" and
// "localtime" links. Files that are not well-formed TZif are skipped.
std::map<std::string, ZoneRules> LoadZoneDirectory(const std::filesystem::path& root);

// The rules of one TZif file; nullopt when it cannot be read or is not TZif.
std::optional<ZoneRules> LoadZoneFile(const std::filesystem::path& file);

}  // namespace VYUtilities
