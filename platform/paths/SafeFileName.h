#pragma once
// File names built from outside text (registration numbers, card holder
// names) must stay one plain name inside the output folder.
#include <string>
#include <string_view>

namespace corvane::platform {

// Keeps ASCII letters, digits, "-", "_" and "."; every other character
// becomes "_" (a UTF-8 sequence counts as one character). Never returns
// "", "." or "..", and never a "/".
std::string SafeFileName(std::string_view text);

}  // namespace corvane::platform
