/*
 * Reads one named value under kSettingsKey from the default registry store, turning every failure
 * into nullopt.
 */
#include "Settings.h"

#include <exception>
#include <variant>

#include "modCrypt.h"
#include "platform/registry/RegistryStore.h"

namespace VYTachoData::modCrypt::detail {

std::optional<std::string> ReadSetting(std::string_view name) {
    try {
        auto value = corvane::platform::RegistryStore::Default().Get(kSettingsKey, name);
        // A value stored as anything other than text is treated as unset.
        if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    } catch (const std::exception&) {
        // Unreadable or corrupt settings count as unset.
    }
    return std::nullopt;
}

}  // namespace VYTachoData::modCrypt::detail
