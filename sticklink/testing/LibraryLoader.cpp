/*
 * Loads a private copy of the library for one test. The constructor refuses when the library is
 * already mapped. It then replaces every STICKLINK_ variable with the given environment, loads the
 * library and resolves each listed export by its underscored name. The destructor unloads it and
 * throws if it is still mapped, so no load-time state reaches the next test.
 */
#include "testing/LibraryLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace sticklink::testing {

LoadedStickLink::LoadedStickLink(const std::map<std::string, std::string>& environment) {
    if (dlopen(STICKLINK_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD))
        throw std::runtime_error("libStickLink.so is already loaded");
    std::vector<std::string> stale;
    // Names are collected first and unset afterwards, because unsetenv changes environ while it is
    // being walked.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "STICKLINK_", 10) == 0) stale.emplace_back(*e, std::strchr(*e, '=') - *e);
    for (const auto& name : stale) unsetenv(name.c_str());
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);

    handle_ = dlopen(STICKLINK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("cannot load libStickLink.so: ") + dlerror());
#define STICKLINK_RESOLVE(name)                                                                   \
    api_.name = reinterpret_cast<decltype(api_.name)>(dlsym(handle_, "_" #name));                 \
    if (!api_.name) throw std::runtime_error("libStickLink.so does not export _" #name);
    STICKLINK_EXPORT_LIST(STICKLINK_RESOLVE)
#undef STICKLINK_RESOLVE
}

LoadedStickLink::~LoadedStickLink() noexcept(false) {
    dlclose(handle_);
    if (void* still = dlopen(STICKLINK_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD)) {
        // RTLD_NOLOAD returns a handle only while the library is still mapped; that extra
        // reference is dropped before throwing.
        dlclose(still);
        throw std::runtime_error("libStickLink.so stayed loaded after dlclose");
    }
}

}  // namespace sticklink::testing
