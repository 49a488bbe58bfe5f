#pragma once
// The platform registry store as a source, so that Windows-style
// "Time Zones" keys can be given as data in a .reg file.
#include "platform/registry/RegistryStore.h"
#include "registry/RegistrySource.h"

namespace VYUtilities {

class StoreSource final : public RegistrySource {
public:
    explicit StoreSource(corvane::platform::RegistryStore store) : store_(std::move(store)) {}

    // A file that cannot be read or parsed reads as an empty registry.
    std::optional<std::vector<std::string>> SubKeys(std::string_view key) const override;
    std::optional<RegValue> Value(std::string_view key, std::string_view name) const override;

private:
    corvane::platform::RegistryStore store_;
};

}  // namespace VYUtilities
