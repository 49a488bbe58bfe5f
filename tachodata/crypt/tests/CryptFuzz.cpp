// Any text or bytes reaching the checks must give false, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "crypt/modCrypt.h"
#include "values/modConvert.h"

using namespace VYTachoData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As hex of arbitrary bytes: well-formed text, arbitrary certificate content.
    const std::string hex = modConvert::StringToHex(input);
    const std::string key = *modCrypt::GetKeyEC(0);
    modCrypt::TestCertificate(text);
    modCrypt::TestCertificate(hex);
    modCrypt::TestCertificateWithKey(key, hex);
    modCrypt::TestCertificateWithKey(text, hex);
    modCrypt::CheckSignature(input, text, hex, hex);
    modCrypt::TestSignature(input, hex.substr(0, 256), hex.substr(0, 288), {hex.substr(0, 388)});
    return 0;
}
