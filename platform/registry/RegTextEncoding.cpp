/*
 * Turns settings-file bytes into UTF-8 text and back. A UTF-16 byte-order mark at the start
 * selects iconv conversion from that byte order; otherwise the bytes pass through unchanged. The
 * encoding found is reported, so EncodeRegFileText can restore it when the file is written back.
 */
#include "platform/registry/RegTextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/registry/RegDocument.h"

namespace corvane::platform {
namespace {

// The whole of `in` through iconv; false on bytes the source encoding does not allow.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Twice the input plus 16 bytes usually fits in one pass: UTF-8 to UTF-16 at most doubles, and
    // UTF-16 to UTF-8 turns two bytes into at most three. For example, 10 input bytes get 36.
    out.assign(in.size() * 2 + 16, '\0');
    char* source = const_cast<char*>(in.data());
    std::size_t left = in.size();
    std::size_t done = 0;
    bool ok = true;
    while (left > 0) {
        char* target = out.data() + done;
        std::size_t room = out.size() - done;
        const std::size_t result = ::iconv(cd, &source, &left, &target, &room);
        // done is taken from room before any resize, because a resize may move the buffer; target
        // is rebuilt from it on the next pass.
        done = out.size() - room;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // E2BIG means only that the output is full. iconv has already advanced source and left, so
        // the loop resumes where it stopped, in a doubled buffer.
        out.resize(out.size() * 2);
    }
    ::iconv_close(cd);
    // Empty input skips the loop and yields an empty string.
    out.resize(done);
    return ok;
}

}  // namespace

std::string DecodeRegFileText(std::string_view bytes, const std::filesystem::path& file, RegEncoding& encoding) {
    encoding = RegEncoding::Utf8;
    const bool le = bytes.substr(0, 2) == "\xFF\xFE", be = bytes.substr(0, 2) == "\xFE\xFF";
    // Without a mark, the bytes are taken as UTF-8 without any check.
    if (!le && !be) return std::string(bytes);
    encoding = le ? RegEncoding::Utf16Le : RegEncoding::Utf16Be;
    std::string text;
    if (!Convert("UTF-8", le ? "UTF-16LE" : "UTF-16BE", bytes.substr(2), text))
        throw RegistryError(file, 0, "UTF-16 text that cannot be read (odd length or a broken surrogate pair)");
    return text;
}

std::string EncodeRegFileText(std::string_view text, RegEncoding encoding) {
    if (encoding == RegEncoding::Utf8) return std::string(text);
    const bool le = encoding == RegEncoding::Utf16Le;
    std::string out;
    // Text that came through DecodeRegFileText or our own formatting is
    // valid UTF-8; anything else is kept as UTF-8 rather than lost.
    if (!Convert(le ? "UTF-16LE" : "UTF-16BE", "UTF-8", text, out)) return std::string(text);
    // The mark is prepended so that DecodeRegFileText recognises the byte order when the file is
    // read again.
    return (le ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) + out;
}

}  // namespace corvane::platform
