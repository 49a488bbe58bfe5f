#pragma once
// The byte encodings of settings files: UTF-8, and UTF-16 with a byte-order
// mark, which is how the Windows registry editor saves ".reg" files.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::platform {

enum class RegEncoding { Utf8, Utf16Le, Utf16Be };

// The file's bytes as UTF-8 text, and the encoding they came in. Throws
// RegistryError naming `file` for UTF-16 that cannot be converted.
std::string DecodeRegFileText(std::string_view bytes, const std::filesystem::path& file, RegEncoding& encoding);

// UTF-8 text in `encoding`, UTF-16 with its byte-order mark, so that a file
// is written back the way it was found.
std::string EncodeRegFileText(std::string_view text, RegEncoding encoding);

}  // namespace corvane::platform
