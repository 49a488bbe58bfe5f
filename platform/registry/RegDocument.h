#pragma once
// The content of a registry file held in memory: keys in file order, each
// with its values in file order. Lookups ignore ASCII case; the spelling of
// the first writer is kept.
#include "platform/registry/RegistryStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with ASCII letters in lower case: a lookup key for EqualsNoCase.
std::string LowerAscii(std::string_view text);

struct RegEntry {
    std::string name;  // "" is the default value ("@" in the file)
    RegValue value;
};

struct RegKey {
    std::string path;  // full path, hive first, without a trailing "\"
    std::vector<RegEntry> values;

    const RegEntry* Find(std::string_view name) const;
    // Replaces a value of the same name in place, else appends it.
    void Set(std::string_view name, const RegValue& value);
    bool Remove(std::string_view name);
};

struct RegDocument {
    std::vector<RegKey> keys;

    const RegKey* Find(std::string_view path) const;
    RegKey* Find(std::string_view path);
    // The key, appended when missing.
    RegKey& Obtain(std::string_view path);
    // True when the key or any key below it is present.
    bool Exists(std::string_view path) const;
    // Names of the direct sub-keys, in file order, each once.
    std::vector<std::string> SubKeys(std::string_view path) const;
};

// "A\\B\\" and "A\\B" name the same key.
std::string_view TrimKeyPath(std::string_view path);

}  // namespace corvane::platform
