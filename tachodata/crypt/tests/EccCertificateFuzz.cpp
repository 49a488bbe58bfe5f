// Any bytes reaching the second-generation checks must parse or raise a
// TachoError, and verify or not, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "crypt/EccCertificate.h"
#include "crypt/Gen2Chain.h"
#include "crypt/Gen2Roots.h"
#include "values/TachoError.h"

using namespace VYTachoData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    try {
        const auto certificate = EccCertificate::Parse(input);
        VerifyCertificateUnder(EuropeanGen2Root(), certificate);
    } catch (const TachoError&) {
        // Malformed input is expected.
    }
    // The input as member state, equipment certificate, link and signed data at once.
    const ByteView links[] = {input};
    VerifyGen2SignedData(input, input, input, input.first(size / 2), links);
    return 0;
}
