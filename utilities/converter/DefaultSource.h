#pragma once
// Where a TimeConverter made without a source reads its zones from.
#include "registry/RegistrySource.h"

#include <memory>

namespace VYUtilities {

// The settings store when it holds a "Time Zones" key (newer or older
// path), so zones given as Windows-style registry data take effect;
// otherwise the system's tzdata.
std::unique_ptr<RegistrySource> DefaultTimeZoneSource();

}  // namespace VYUtilities
