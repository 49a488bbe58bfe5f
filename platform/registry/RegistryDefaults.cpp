/*
 * Looks up values in the installation's defaults file, re-reading and parsing it on each call.
 * Placeholders in its string values are filled in with the user's folders. The store calls these
 * functions for anything its own file lacks.
 */
#include "platform/registry/RegistryDefaults.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/registry/RegFileRead.h"

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one both come back as "".
    return v ? v : "";
}

std::string Home() {
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    return home;
}

std::optional<RegDocument> Load(const fs::path& file) {
    // An empty path, as from an empty $CORVANE_REGISTRY_DEFAULTS, means there is no defaults file
    // at all.
    if (file.empty()) return std::nullopt;
    return ReadRegFile(file);
}

}  // namespace

fs::path RegistryDefaultsPath() {
    if (const char* v = std::getenv("CORVANE_REGISTRY_DEFAULTS")) return v;
    return fs::path(CORVANE_SYSCONFDIR) / "corvane" / "defaults.reg";
}

std::string ExpandUserFolders(std::string_view text) {
    std::string dataHome = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored just like an empty one, so with HOME=/home/u it becomes
    // /home/u/.local/share.
    if (dataHome.empty() || dataHome.front() != '/') dataHome = Home() + "/.local/share";
    const std::pair<std::string_view, std::string> names[] = {{"${XDG_DATA_HOME}", dataHome}, {"${HOME}", Home()}};
    std::string out(text);
    for (const auto& [name, value] : names)
        for (auto at = out.find(name); at != std::string::npos; at = out.find(name, at + value.size()))
            out.replace(at, name.size(), value);
    return out;
}

std::optional<RegValue> RegistryDefault(const fs::path& file, std::string_view key, std::string_view name) {
    const auto doc = Load(file);
    const RegKey* k = doc ? doc->Find(key) : nullptr;
    const RegEntry* e = k ? k->Find(name) : nullptr;
    if (!e) return std::nullopt;
    // Only string values are expanded; DWORD and binary values are returned unchanged.
    if (const auto* s = std::get_if<std::string>(&e->value)) return RegValue(ExpandUserFolders(*s));
    return e->value;
}

bool RegistryDefaultKeyExists(const fs::path& file, std::string_view key) {
    const auto doc = Load(file);
    return doc && doc->Exists(key);
}

}  // namespace corvane::platform
