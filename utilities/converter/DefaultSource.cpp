/*
 * Chooses the zone source: the platform registry store when either Time Zones key exists under
 * HKEY_LOCAL_MACHINE, else tzdata; only the optional is tested, so an existing key with no
 * sub-keys still counts.
 */
#include "converter/DefaultSource.h"

#include "registry/StoreSource.h"
#include "registry/TimeZoneKeys.h"
#include "tzdata/TzdataSource.h"

namespace VYUtilities {

std::unique_ptr<RegistrySource> DefaultTimeZoneSource() {
    auto store = std::make_unique<StoreSource>(corvane::platform::RegistryStore::Default());
    for (const char* key : {kTimeZonesKey, kOldTimeZonesKey}) {
        if (store->SubKeys(std::string("HKEY_LOCAL_MACHINE\\") + key)) return store;
    }
    return std::make_unique<TzdataSource>();
}

}  // namespace VYUtilities
