#pragma once
// The installation's default settings beneath each user's own: a file of
// the same format that nobody writes through the store. String values may
// name the user's folders as ${HOME} and ${XDG_DATA_HOME} (~/.local/share
// when unset), so that one file serves every user.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/registry/RegistryStore.h"

namespace corvane::platform {

// $CORVANE_REGISTRY_DEFAULTS when set (empty: none), else the installed
// file (<sysconfdir>/corvane/defaults.reg).
std::filesystem::path RegistryDefaultsPath();

// A value of the defaults file, its folder names filled in; nullopt when
// the file or the value is missing. A corrupt file throws RegistryError.
std::optional<RegValue> RegistryDefault(const std::filesystem::path& file, std::string_view key, std::string_view name);
bool RegistryDefaultKeyExists(const std::filesystem::path& file, std::string_view key);

// "${XDG_DATA_HOME}/corvane" with the user's folders.
std::string ExpandUserFolders(std::string_view text);

}  // namespace corvane::platform
