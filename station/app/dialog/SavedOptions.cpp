/*
 * Reads and writes the four saved option values under one registry key through RegistryStore.
 * Loading accepts a DWORD or any four-byte value for each name and yields nothing unless all four
 * are read. Storing first checks that the key exists, then writes the values in turn. Registry
 * errors thrown by the store become an empty result or false.
 */
#include "dialog/SavedOptions.h"

#include "platform/registry/RegistryStore.h"

namespace corvane::app {
namespace {

constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane";

// Four bytes of any kind read as a DWORD (little-endian); other sizes do not.
std::optional<std::uint32_t> FourBytes(const std::optional<platform::RegValue>& value) {
    if (!value) return std::nullopt;
    if (const auto* d = std::get_if<std::uint32_t>(&*value)) return *d;
    // The bytes are little-endian: 00 96 00 00 reads as 0x9600, that is 38400.
    if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&*value); b && b->size() == 4)
        return std::uint32_t{(*b)[0]} | std::uint32_t{(*b)[1]} << 8 | std::uint32_t{(*b)[2]} << 16 |
               std::uint32_t{(*b)[3]} << 24;
    return std::nullopt;
}

}  // namespace

std::optional<SavedOptions> LoadSavedOptions(const platform::RegistryStore& store) {
    try {
        SavedOptions o;
        for (auto [name, field] : {std::pair{"DWTrepp", &o.trepp}, std::pair{"DWTageFlags", &o.tageFlags},
                                   std::pair{"DWTage", &o.tage}, std::pair{"DWDLSpeed", &o.dlSpeed}}) {
            const auto value = FourBytes(store.Get(kKey, name));
            if (!value) return std::nullopt;
            *field = *value;
        }
        return o;
    } catch (const platform::RegistryError&) {
        return std::nullopt;
    }
}

bool StoreSavedOptions(platform::RegistryStore& store, const SavedOptions& o) {
    try {
        if (!store.KeyExists(kKey)) return false;
        for (auto [name, value] : {std::pair{"DWTrepp", o.trepp}, std::pair{"DWTageFlags", o.tageFlags},
                                   std::pair{"DWTage", o.tage}, std::pair{"DWDLSpeed", o.dlSpeed}})
            if (store.SetDword(kKey, name, value) != platform::RegWrite::Ok) return false;
        return true;
    } catch (const platform::RegistryError&) {
        return false;
    }
}

}  // namespace corvane::app
