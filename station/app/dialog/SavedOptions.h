#pragma once
// The download options kept between runs: four DWORD values under the
// program's key. Saving needs the key to exist already (the installation
// creates it); reading needs all four values.
#include <cstdint>
#include <optional>

namespace corvane::platform {
class RegistryStore;
}

namespace corvane::app {

struct SavedOptions {
    std::uint32_t trepp = 0;      // "DWTrepp": check boxes
    std::uint32_t tageFlags = 0;  // "DWTageFlags": day-range buttons
    std::uint32_t tage = 0;       // "DWTage": the days field
    std::uint32_t dlSpeed = 0;    // "DWDLSpeed": the baud button as a rate
};

// Bits of "DWTrepp".
enum TreppBit : std::uint32_t {
    kTreppActivities = 1, kTreppEvents = 2, kTreppSpeed = 4, kTreppTechnical = 8,
    kTreppCard = 16, kTreppSpecial = 32, kTreppSpeed168 = 64,
};
// Bits of "DWTageFlags".
enum TageBit : std::uint32_t {
    kTageComplete = 1, kTage2 = 2, kTage8 = 4, kTage15 = 8, kTage29 = 16, kTage92 = 32, kTageDays = 64, kTageLast = 128,
};

std::optional<SavedOptions> LoadSavedOptions(const platform::RegistryStore& store);
// False when the key is missing or cannot be written.
bool StoreSavedOptions(platform::RegistryStore& store, const SavedOptions& options);

}  // namespace corvane::app
