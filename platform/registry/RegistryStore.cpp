/*
 * Implements RegistryStore over one settings file plus an optional defaults file. Every read loads
 * and parses the whole file afresh. Every write goes through Modify: it resolves links, takes a
 * lock file beside the target, re-reads, edits the document in memory and replaces the file
 * atomically, keeping its encoding and line endings. Single-value reads fall back to the defaults
 * file; listings do not.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegistryDefaults.h"
#include "platform/registry/RegFileRead.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace corvane::platform {

namespace fs = std::filesystem;

namespace {

std::string ErrorText(const fs::path& file, int line, const std::string& what) {
    std::string text = "registry file " + file.string();
    if (line > 0) {
        text += ", line " + std::to_string(line);
    }
    return text + ": " + what;
}

RegWrite FromErrno(int err) {
    if (err == 0) return RegWrite::Ok;
    // Permission errors and a read-only file system become NoRight, so callers can tell them from
    // other I/O failures.
    return (err == EACCES || err == EPERM || err == EROFS) ? RegWrite::NoRight : RegWrite::Failed;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A key path that the file format can hold: one line, not a deletion line.
bool WritableKeyPath(std::string_view key) {
    key = TrimKeyPath(key);
    // A key path starting with '-' would read back as a deletion of that key, and a line break
    // would split its header line.
    return !key.empty() && key.front() != '-' && key.find_first_of("\r\n") == std::string_view::npos;
}

// A missing file reads as an empty document; a corrupt one throws.
RegDocument Load(const fs::path& file) { return ReadRegFile(file).value_or(RegDocument{}); }

// Under the lock: re-read the file, let `change` edit it, write it back when
// `change` reports a change. A corrupt file throws before anything is written.
// A symbolic link at the settings path is written through: the lock, the
// read and the replacement all concern its target.
template <typename Change>
RegWrite Modify(const fs::path& path, Change change) {
    fs::path file;
    if (int err = FollowLinks(path, file); err != 0) {
        return FromErrno(err);
    }
    // A bare file name has no parent, so its folder is the current directory.
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return FromErrno(ec.value());
    }
    // The lock file sits beside the resolved target, so writers that reach the file through
    // different links share one lock.
    FileLock lock(fs::path(file) += ".lock");
    if (lock.Error() != 0) {
        return FromErrno(lock.Error());
    }
    // rename() needs only the folder's permission; a read-only file must stay so.
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
        return FromErrno(errno);
    }
    // Written back whole: a malformed line throws here rather than being
    // dropped from the user's file.
    RegEncoding encoding;
    std::string text;
    // ENOENT only means the file does not exist yet. The document then starts empty, and the write
    // creates the file.
    if (int err = ReadSettingsText(file, text, encoding); err != 0 && err != ENOENT) {
        return FromErrno(err);
    }
    RegDocument doc = ParseRegFile(text, file);
    // A change that finds nothing to do leaves the file unwritten.
    if (!change(doc)) {
        return RegWrite::Ok;
    }
    // The file's own line ending and the encoding found by the read are both kept in the rewritten
    // text.
    return FromErrno(ReplaceFileAtomically(file, EncodeRegFileText(FormatRegFile(doc, LineEndOf(text)), encoding)));
}

}  // namespace

RegistryError::RegistryError(const fs::path& file, int line, const std::string& what)
    : std::runtime_error(ErrorText(file, line, what)), file_(file), line_(line) {}

RegistryStore::RegistryStore(fs::path file, fs::path defaults)
    : file_(std::move(file)), defaults_(std::move(defaults)) {}

RegistryStore RegistryStore::Default() { return RegistryStore(DefaultPath(), RegistryDefaultsPath()); }

fs::path RegistryStore::DefaultPath() {
    // An empty $CORVANE_REGISTRY counts as unset.
    if (std::string explicitPath = EnvOrEmpty("CORVANE_REGISTRY"); !explicitPath.empty()) {
        return explicitPath;
    }
    fs::path config = EnvOrEmpty("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, the same as an empty one.
    if (config.empty() || config.is_relative()) {
        std::string home = EnvOrEmpty("HOME");
        if (home.empty()) {
            if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
        }
        config = fs::path(home) / ".config";
    }
    return config / "corvane" / "registry.reg";
}

std::optional<RegValue> RegistryStore::Get(std::string_view key, std::string_view name) const {
    RegDocument doc = Load(file_);
    const RegKey* k = doc.Find(key);
    const RegEntry* e = k ? k->Find(name) : nullptr;
    // A value missing from the user's file is looked up in the defaults even when the key exists
    // in the user's file. A value present in the user's file hides the default.
    if (!e && !defaults_.empty()) return RegistryDefault(defaults_, key, name);
    return e ? std::optional<RegValue>(e->value) : std::nullopt;
}

std::optional<std::string> RegistryStore::GetString(std::string_view key, std::string_view name) const {
    auto v = Get(key, name);
    // A value of another type reads as nullopt, just like a missing one.
    const auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? std::optional<std::string>(*s) : std::nullopt;
}

std::optional<std::uint32_t> RegistryStore::GetDword(std::string_view key, std::string_view name) const {
    auto v = Get(key, name);
    const auto* d = v ? std::get_if<std::uint32_t>(&*v) : nullptr;
    return d ? std::optional<std::uint32_t>(*d) : std::nullopt;
}

bool RegistryStore::KeyExists(std::string_view key) const {
    return Load(file_).Exists(key) || (!defaults_.empty() && RegistryDefaultKeyExists(defaults_, key));
}

// Listings come from the user's file alone; keys and values found only in the defaults are not
// named.
std::vector<std::string> RegistryStore::SubKeys(std::string_view key) const { return Load(file_).SubKeys(key); }

std::vector<std::string> RegistryStore::ValueNames(std::string_view key) const {
    RegDocument doc = Load(file_);
    std::vector<std::string> names;
    if (const RegKey* k = doc.Find(key)) {
        for (const auto& e : k->values) names.push_back(e.name);
    }
    return names;
}

RegWrite RegistryStore::Set(std::string_view key, std::string_view name, const RegValue& value) {
    // An unwritable key path fails before anything is locked or read.
    if (!WritableKeyPath(key)) {
        return RegWrite::Failed;
    }
    return Modify(file_, [&](RegDocument& doc) {
        doc.Obtain(key).Set(name, value);
        // This always reports a change, so the file is rewritten even when the value was already
        // set.
        return true;
    });
}

RegWrite RegistryStore::DeleteValue(std::string_view key, std::string_view name) {
    return Modify(file_, [&](RegDocument& doc) {
        RegKey* k = doc.Find(key);
        // A missing key or value returns false, so Modify reports Ok without writing.
        return k && k->Remove(name);
    });
}

bool RegistryStore::CanWrite() const {
    fs::path file;
    if (FollowLinks(file_, file) != 0) {
        return false;
    }
    if (::access(file.c_str(), F_OK) == 0) {
        fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        // Replacing the file needs write permission on its folder for the rename, and on the file
        // itself to match the check in Modify.
        return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
    }
    // The folders up to the nearest existing one would be created.
    fs::path folder = fs::absolute(file).parent_path();
    // The walk stops at the nearest existing folder or at the root. For
    // /home/u/.config/corvane/registry.reg with only /home/u present, /home/u is checked.
    while (::access(folder.c_str(), F_OK) != 0 && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace corvane::platform
