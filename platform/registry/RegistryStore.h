#pragma once
// The settings store: a file in the text format of Windows registry export
// files ("Windows Registry Editor Version 5.00"). Key paths start with the
// hive ("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane"); key and value
// names compare without regard to case. Every read sees the file as it is on
// disk now; every change is written to a temporary file, synced and renamed
// over the old one under an advisory lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane::platform {

// A file that cannot be parsed; names the file and the 1-based line.
class RegistryError : public std::runtime_error {
public:
    RegistryError(const std::filesystem::path& file, int line, const std::string& what);
    const std::filesystem::path& File() const { return file_; }
    int Line() const { return line_; }

private:
    std::filesystem::path file_;
    int line_;
};

// REG_SZ, REG_DWORD, REG_BINARY.
using RegValue = std::variant<std::string, std::uint32_t, std::vector<std::uint8_t>>;

enum class RegWrite {
    Ok,
    NoRight,  // the file or its folder may not be written
    Failed,   // any other I/O failure
};

class RegistryStore {
public:
    // Reads fall back to the read-only `defaults` file (RegistryDefaults.h)
    // for keys and values that `file` lacks; writes go to `file` only.
    explicit RegistryStore(std::filesystem::path file, std::filesystem::path defaults = {});
    // $CORVANE_REGISTRY, else ${XDG_CONFIG_HOME:-$HOME/.config}/corvane/registry.reg.
    static std::filesystem::path DefaultPath();
    // A store over DefaultPath() as it is at the time of the call, above
    // the installation's defaults.
    static RegistryStore Default();

    const std::filesystem::path& Path() const { return file_; }

    // Reads throw RegistryError for a corrupt file; a missing file is empty.
    std::optional<RegValue> Get(std::string_view key, std::string_view name) const;
    std::optional<std::string> GetString(std::string_view key, std::string_view name) const;
    std::optional<std::uint32_t> GetDword(std::string_view key, std::string_view name) const;
    bool KeyExists(std::string_view key) const;
    // Names of the direct sub-keys and of the values, in file order.
    std::vector<std::string> SubKeys(std::string_view key) const;
    std::vector<std::string> ValueNames(std::string_view key) const;

    // Writes create missing keys. A corrupt file is never overwritten: the
    // write throws RegistryError and the file stays as it was.
    RegWrite Set(std::string_view key, std::string_view name, const RegValue& value);
    RegWrite SetString(std::string_view key, std::string_view name, std::string_view value) {
        return Set(key, name, RegValue(std::string(value)));
    }
    RegWrite SetDword(std::string_view key, std::string_view name, std::uint32_t value) {
        return Set(key, name, RegValue(value));
    }
    RegWrite DeleteValue(std::string_view key, std::string_view name);
    // True when the store could be written now (file or folder writable).
    bool CanWrite() const;

private:
    std::filesystem::path file_;
    std::filesystem::path defaults_;
};

}  // namespace corvane::platform
