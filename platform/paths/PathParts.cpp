/*
 * Splits a "/" path into folder, name and extension, and joins a folder and a name back; an empty
 * folder is treated as none rather than as the root.
 */
#include "platform/paths/PathParts.h"

namespace corvane::platform {

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    std::size_t slash = path.rfind('/');
    std::string_view file = path;
    if (slash != std::string_view::npos) {
        parts.folder = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
    // The last dot decides: "a.tar.gz" gives name "a.tar" and extension ".gz".
    std::size_t dot = file.rfind('.');
    // "." and ".." are names; so is a name that starts with its only dot.
    if (dot == std::string_view::npos || dot == 0 || file == "..") {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

std::string WithTrailingSlash(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') {
        out += '/';
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return WithTrailingSlash(folder) + std::string(name);
}

}  // namespace corvane::platform
