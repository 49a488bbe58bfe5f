#pragma once
// Reading settings files from disk for the store and the defaults: UTF-8 or
// UTF-16 with its mark, regular files only, and every problem said aloud on
// standard error (once per process), since programs that quietly fall back
// to defaults fail later with misleading errors.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/registry/RegDocument.h"
#include "platform/registry/RegTextEncoding.h"

namespace corvane::platform {

// The file's text as UTF-8 in `text`: 0 or the errno of the read. A FIFO
// or a device would block the reader or never end, so only a regular file
// is read; anything else throws RegistryError, as does UTF-16 that cannot
// be converted.
int ReadSettingsText(const std::filesystem::path& file, std::string& text, RegEncoding& encoding);

// The document for looking values up; nullopt when there is no such file.
// Malformed lines are left out with a warning naming file and line, the
// rest counts. A file that cannot be read at all throws RegistryError
// (after a warning).
std::optional<RegDocument> ReadRegFile(const std::filesystem::path& file);

}  // namespace corvane::platform
