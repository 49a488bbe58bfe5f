#include "platform/paths/SafeFileName.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <memory>

namespace corvane::platform {

namespace {

bool Allowed(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// German names keep their spelling: "Müller" is "Mueller", not "Muller".
constexpr std::pair<std::string_view, std::string_view> kGerman[] = {
    {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}, {"ẞ", "SS"}};

// Every other letter through iconv's transliteration ("Łódź" -> "Lodz"),
// which needs a UTF-8 locale to know the letters (C.UTF-8 is always there);
// what it cannot spell becomes "?", which the filter turns into "_".
std::string Transliterate(std::string_view text) {
    std::string german;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kGerman)
            if (text.substr(i, from.size()) == from) {
                german += to;
                i += from.size();
                replaced = true;
                break;
            }
        if (!replaced) german += text[i++];
    }

    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8) return german;
    const locale_t previous = ::uselocale(utf8);
    std::string out;
    if (const iconv_t cd = ::iconv_open("ASCII//TRANSLIT", "UTF-8"); cd != reinterpret_cast<iconv_t>(-1)) {
        char* in = german.data();
        std::size_t inLeft = german.size();
        while (inLeft > 0) {
            char buffer[256];
            char* at = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = ::iconv(cd, &in, &inLeft, &at, &outLeft);
            out.append(buffer, static_cast<std::size_t>(at - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // Not UTF-8 here: the byte stands for one unknown character.
                out += '?';
                ++in;
                --inLeft;
            }
        }
        ::iconv_close(cd);
    } else {
        out = german;
    }
    ::uselocale(previous);
    ::freelocale(utf8);
    return out;
}

}  // namespace

std::string SafeFileName(std::string_view text) {
    std::string out;
    for (unsigned char c : Transliterate(text)) out += Allowed(c) ? static_cast<char>(c) : '_';
    if (out.find_first_not_of('.') == std::string::npos) {
        out.assign(out.empty() ? 1 : out.size(), '_');
    }
    return out;
}

}  // namespace corvane::platform
