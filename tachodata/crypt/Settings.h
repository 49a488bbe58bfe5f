#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace VYTachoData::modCrypt::detail {

// A text value under kSettingsKey, read from the settings as they are now.
// nullopt when unset, not a text, or the settings cannot be read (a corrupt
// file must not stop decoding: callers fall back to their defaults).
std::optional<std::string> ReadSetting(std::string_view name);

}  // namespace VYTachoData::modCrypt::detail
