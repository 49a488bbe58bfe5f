/*
 * Reads registry values through a RegistrySource, joining a root and a relative path into one full
 * key path and keeping only values of the expected type. A value that is missing, of another type
 * or too long gives the caller's default. Sub-key enumeration stops at the first over-long name
 * and always appends one empty terminator.
 */
#include "registry/modReg.h"

#include <variant>

namespace VYUtilities::modReg {

namespace {

// A text fits only if its bytes plus a terminating NUL fit, so the longest text accepted is 254
// bytes.
constexpr std::size_t kStringBuffer = 255;
// Sub-key names longer than this are not enumerated.
constexpr std::size_t kMaxSubKeyName = 254;

// Any root other than LOCAL_MACHINE is spelled HKEY_CURRENT_USER, and an empty path names the root
// itself: (LOCAL_MACHINE, "SOFTWARE\\X") gives "HKEY_LOCAL_MACHINE\\SOFTWARE\\X".
std::string FullPath(HKEY root, std::string_view path) {
    std::string full = root == HKEY::LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    if (!path.empty()) {
        full += '\\';
        full += path;
    }
    return full;
}

template <typename T>
std::optional<T> Typed(const RegistrySource& reg, HKEY root, std::string_view path, std::string_view name) {
    std::optional<RegValue> value = reg.Value(FullPath(root, path), name);
    // A missing value and a value holding another RegValue alternative both give nullopt, so
    // callers cannot tell them apart.
    if (const T* v = value ? std::get_if<T>(&*value) : nullptr) return *v;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> RegEnumSubKeys(const RegistrySource& reg, HKEY root, std::string_view path) {
    std::vector<std::string> names;
    if (auto keys = reg.SubKeys(FullPath(root, path))) {
        for (std::string& key : *keys) {
            // This is a break, not a skip, so every name after an over-long one is dropped as
            // well.
            if (key.size() > kMaxSubKeyName) break;  // the enumeration stops at the first failure
            names.push_back(std::move(key));
        }
    }
    // Appended even when the key could not be opened, so the result is never empty.
    names.emplace_back();
    return names;
}

std::int32_t RegGetDword(const RegistrySource& reg, HKEY root, std::string_view path, std::string_view name,
                         std::int32_t defaultValue) {
    auto value = Typed<std::uint32_t>(reg, root, path, name);
    // The unsigned value wraps into the signed range, so a stored 0xFFFFFFC4 reads as -60.
    return value ? static_cast<std::int32_t>(*value) : defaultValue;
}

std::string RegGetString(const RegistrySource& reg, HKEY root, std::string_view path, std::string_view name,
                         std::string_view defaultValue) {
    auto value = Typed<std::string>(reg, root, path, name);
    // A 254-byte text passes (254 + 1 = 255), a 255-byte text gives the default, and so does an
    // empty one.
    if (!value || value->empty() || value->size() + 1 > kStringBuffer) return std::string(defaultValue);
    return *value;
}

std::vector<std::uint8_t> RegGetBinary(const RegistrySource& reg, HKEY root, std::string_view path,
                                       std::string_view name) {
    return Typed<std::vector<std::uint8_t>>(reg, root, path, name).value_or(std::vector<std::uint8_t>{});
}

}  // namespace VYUtilities::modReg
