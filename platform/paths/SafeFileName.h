#pragma once
// File names built from outside text (registration numbers, card holder
// names) must stay one plain name inside the output folder.
#include <string>
#include <string_view>

namespace corvane::platform {

// Spells letters in ASCII (German ä, ö, ü, ß as ae, oe, ue, ss; others
// through iconv's transliteration), then keeps ASCII letters, digits, "-",
// "_" and "."; every other character becomes "_" (a UTF-8 sequence or a
// byte that is not UTF-8 counts as one character). Never returns
// "", "." or "..", and never a "/".
std::string SafeFileName(std::string_view text);

}  // namespace corvane::platform
