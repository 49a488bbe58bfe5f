#pragma once
// What modReg reads from: a tree of keys with typed values. Key paths start
// with the hive ("HKEY_LOCAL_MACHINE\\Software\\...") and compare without
// regard to case. A source never throws; what it cannot read is absent.
#include "platform/registry/RegistryStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VYUtilities {

using RegValue = corvane::platform::RegValue;

class RegistrySource {
public:
    virtual ~RegistrySource() = default;
    // Names of the direct sub-keys; nullopt when the key does not exist.
    virtual std::optional<std::vector<std::string>> SubKeys(std::string_view key) const = 0;
    virtual std::optional<RegValue> Value(std::string_view key, std::string_view name) const = 0;
};

}  // namespace VYUtilities
