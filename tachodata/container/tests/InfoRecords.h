#pragma once
// Builds information records as a writer of each version would.
#include <string_view>

#include "crypt/modCrypt.h"
#include "values/Bytes.h"

namespace VYTachoData::testing {

// Code page 1 and text, blank-padded to 36 bytes.
inline void AppendName(Bytes& out, std::string_view text) {
    out.push_back(1);
    for (std::size_t i = 0; i < 35; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

inline void AppendInt(Bytes& out, std::uint32_t value, int width) {
    for (int s = 8 * (width - 1); s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(value >> s));
}

// Tag 76 FFh and the plain record encrypted with the information key.
inline Bytes TaggedRecord(ByteView plain) {
    Bytes cipher = modCrypt::AESEncrypt(plain, modCrypt::GetKey(3), modCrypt::GetKey(4));
    cipher.resize(cipher.size() - 16);
    Bytes tagged{0x76, 0xFF};
    tagged.insert(tagged.end(), cipher.begin(), cipher.end());
    return tagged;
}

// A record of the version with every field it has; ext follows the download part.
inline Bytes PlainRecord(int version, ByteView ext = {}) {
    Bytes r;
    AppendInt(r, static_cast<std::uint32_t>(version), 2);
    AppendInt(r, 3, 1);
    AppendName(r, "geheim");
    AppendInt(r, 1234, 4);
    if (version >= 3) AppendName(r, "TANIC-7");
    if (version >= 2) AppendName(r, "Bremen");
    if (version >= 4) {
        AppendName(r, "Mustermann");
        AppendName(r, "Erika");
        AppendName(r, "Hafen 1");
        AppendInt(r, 1700000000, 4);
    }
    r.insert(r.end(), ext.begin(), ext.end());
    return r;
}

}  // namespace VYTachoData::testing
