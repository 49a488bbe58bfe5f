/*
 * Adapts the platform registry store to RegistrySource, turning each RegistryError into nullopt so
 * that unreadable data looks absent.
 */
#include "registry/StoreSource.h"

namespace VYUtilities {

using corvane::platform::RegistryError;

std::optional<std::vector<std::string>> StoreSource::SubKeys(std::string_view key) const {
    try {
        // Testing existence first tells a missing key, nullopt, from one with no sub-keys, an
        // empty list.
        if (!store_.KeyExists(key)) return std::nullopt;
        return store_.SubKeys(key);
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

std::optional<RegValue> StoreSource::Value(std::string_view key, std::string_view name) const {
    try {
        return store_.Get(key, name);
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

}  // namespace VYUtilities
