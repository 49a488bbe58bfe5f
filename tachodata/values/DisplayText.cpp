#include "DisplayText.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace VYTachoData {
namespace {

constexpr std::int32_t kKoi8R = 80;
constexpr std::int32_t kKoi8U = 85;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

// iconv name of a known code page other than ISO/IEC 8859-1.
std::string CharsetOf(std::int32_t codePage) {
    if (codePage == kKoi8R) return "KOI8-R";
    if (codePage == kKoi8U) return "KOI8-U";
    return "ISO-8859-" + std::to_string(codePage);
}

// Opening a converter costs far more than a field's conversion, so every
// thread keeps the converters it opened, one per code page.
class Converters {
public:
    Converters() { open_.fill(kNotOpen); }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters() {
        for (iconv_t cd : open_)
            if (cd != kNotOpen) iconv_close(cd);
    }

    // kNotOpen when the C library lacks the code page.
    iconv_t For(std::int32_t codePage) {
        iconv_t& cd = open_[static_cast<std::uint8_t>(codePage)];
        if (cd == kNotOpen && !tried_[static_cast<std::uint8_t>(codePage)]) {
            tried_[static_cast<std::uint8_t>(codePage)] = true;
            cd = iconv_open("UTF-8", CharsetOf(codePage).c_str());
        }
        return cd;
    }

private:
    std::array<iconv_t, 256> open_;
    std::array<bool, 256> tried_{};
};

bool IsControl(std::uint8_t c) { return c < 0x20 || c == 0x7F; }

// UTF-8 of U+0080..U+009F, the C1 controls of the ISO/IEC 8859 parts.
bool IsC1(const char* utf8) {
    return static_cast<std::uint8_t>(utf8[0]) == 0xC2 && static_cast<std::uint8_t>(utf8[1]) < 0xA0;
}

// Appends a run of bytes of 80h and above, converted by cd.
void AppendConverted(iconv_t cd, ByteView run, std::string& out) {
    if (cd == kNotOpen) {
        for (std::size_t i = 0; i < run.size(); ++i) out += kReplacement;
        return;
    }
    char* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(run.data()));
    std::size_t inLeft = run.size();
    while (inLeft > 0) {
        char buffer[64];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        // Walk what came out one character at a time, replacing C1 controls.
        for (const char* p = buffer; p < to;) {
            const std::size_t length = (static_cast<std::uint8_t>(*p) & 0xE0) == 0xC0 ? 2
                                       : (static_cast<std::uint8_t>(*p) & 0xF0) == 0xE0 ? 3
                                       : (static_cast<std::uint8_t>(*p) & 0xF8) == 0xF0 ? 4
                                                                                      : 1;
            if (length == 2 && IsC1(p))
                out += kReplacement;
            else
                out.append(p, length);
            p += length;
        }
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte the code page leaves undefined.
            out += kReplacement;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

void AppendLatin1(std::uint8_t c, std::string& out) {
    if (c < 0xA0) {
        out += kReplacement;  // C1 control
        return;
    }
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace

bool IsKnownCodePage(std::int32_t codePage) {
    return (codePage >= 1 && codePage <= 16 && codePage != 12) || codePage == kKoi8R || codePage == kKoi8U;
}

std::string DisplayText(ByteView chars, std::int32_t codePage) {
    if (!chars.empty() && std::all_of(chars.begin(), chars.end(), [](std::uint8_t c) { return c == 0xFF; }))
        return {};
    auto blankOrNul = [](std::uint8_t c) { return c == ' ' || c == 0; };
    std::size_t first = 0, last = chars.size();
    while (first < last && blankOrNul(chars[first])) ++first;
    while (last > first && blankOrNul(chars[last - 1])) --last;
    // ISO/IEC 8859-1 is the first 256 code points of Unicode: no converter needed.
    const bool latin1 = codePage == kLatin1CodePage || !IsKnownCodePage(codePage);
    thread_local Converters converters;
    std::string out;
    out.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const std::uint8_t c = chars[i];
        if (c < 0x80) {
            if (c == 0) continue;
            if (IsControl(c))
                out += kReplacement;
            else
                out.push_back(static_cast<char>(c));
        } else if (latin1) {
            AppendLatin1(c, out);
        } else {
            std::size_t end = i;
            while (end < last && chars[end] >= 0x80) ++end;
            AppendConverted(converters.For(codePage), chars.subspan(i, end - i), out);
            i = end - 1;
        }
    }
    return out;
}

}  // namespace VYTachoData
