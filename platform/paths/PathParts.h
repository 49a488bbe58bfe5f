#pragma once
// Splitting and joining paths with "/" as the separator. There are no drive
// letters: the drive part of a split path is always empty.
#include <string>
#include <string_view>

namespace corvane::platform {

struct PathParts {
    std::string drive;      // always empty
    std::string folder;     // up to and including the last "/", "" when none
    std::string name;       // without the extension
    std::string extension;  // with its dot, "" when none
};

// "/data/out/BAB123.2.ddd" -> {"", "/data/out/", "BAB123.2", ".ddd"}. A name
// that starts with its only dot (".profile") has no extension.
PathParts SplitPath(std::string_view path);

// `folder` ending with "/" (added when missing); an empty folder stays empty,
// so that it never turns into the root folder.
std::string WithTrailingSlash(std::string_view folder);

// `name` inside `folder`; an empty folder gives `name` as it is.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace corvane::platform
