/*
 * Loads a settings file as a RegDocument: the bytes are read and decoded, then parsed leniently,
 * and each skipped line or fatal error goes to standard error only the first time its message
 * appears.
 */
#include "platform/registry/RegFileRead.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/registry/RegFileFormat.h"

namespace corvane::platform {
namespace {

// Every program reads the file again and again: each problem is told once.
void WarnOnce(const std::string& text) {
    // Shared by all threads; the set keeps every distinct message it has printed.
    static std::mutex mutex;
    static std::set<std::string> warned;
    const std::lock_guard lock(mutex);
    if (warned.insert(text).second) std::cerr << "warning: " << text << std::endl;
}

}  // namespace

int ReadSettingsText(const std::filesystem::path& file, std::string& text, RegEncoding& encoding) {
    // Outputs are reset first, so on an error return the caller holds empty text and Utf8.
    encoding = RegEncoding::Utf8;
    text.clear();
    struct stat st {};
    // Only a stat that succeeds can refuse the file; a missing file falls through to
    // ReadWholeFile, whose code is returned.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw RegistryError(file, 0, "is not a regular file (a FIFO, device or folder) and is not read");
    std::string bytes;
    if (int err = ReadWholeFile(file, bytes); err != 0) return err;
    text = DecodeRegFileText(bytes, file, encoding);
    return 0;
}

std::optional<RegDocument> ReadRegFile(const std::filesystem::path& file) {
    try {
        RegEncoding encoding;
        std::string text;
        // A missing file, or a path through something that is not a folder, means no settings
        // rather than an error.
        if (int err = ReadSettingsText(file, text, encoding); err == ENOENT || err == ENOTDIR) {
            return std::nullopt;
        } else if (err != 0) {
            throw RegistryError(file, 0, std::string("cannot be read: ") + std::strerror(err));
        }
        std::vector<RegistryError> skipped;
        RegDocument doc = ParseRegFile(text, file, &skipped);
        for (const auto& e : skipped) WarnOnce(std::string(e.what()) + "; the line is ignored");
        return doc;
    } catch (const RegistryError& e) {
        // Fatal errors are also warned about once, then rethrown.
        WarnOnce(e.what());
        throw;
    }
}

}  // namespace corvane::platform
