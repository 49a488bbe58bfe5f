#pragma once
// Registry reads that never fail: every miss gives the caller's default.
#include "registry/RegistrySource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VYUtilities {

enum class HKEY { LOCAL_MACHINE, CURRENT_USER };

namespace modReg {

// The sub-key names followed by one empty text that marks the end; only that
// empty text when the key cannot be opened. Callers skip empty names.
std::vector<std::string> RegEnumSubKeys(const RegistrySource& reg, HKEY root, std::string_view path);
// A DWORD value read as signed; anything else gives the default.
std::int32_t RegGetDword(const RegistrySource& reg, HKEY root, std::string_view path,
                         std::string_view name, std::int32_t defaultValue);
// A text value; the default when it is missing, empty, not a text or longer
// than the 255-byte buffer allows (254 bytes and the terminating NUL).
std::string RegGetString(const RegistrySource& reg, HKEY root, std::string_view path,
                         std::string_view name, std::string_view defaultValue);
// The bytes of a binary value; empty when missing or not binary.
std::vector<std::uint8_t> RegGetBinary(const RegistrySource& reg, HKEY root, std::string_view path,
                                       std::string_view name);

}  // namespace modReg
}  // namespace VYUtilities
