// Any byte string given to Vu::setValue either decodes or raises a TachoError.
#include <cstddef>
#include <cstdint>

#include "values/SignatureChecks.h"
#include "vu/Vu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // RSA checks only slow the search down; decoding is what is under test.
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Vu vu;
    try {
        vu.setValue(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError&) {
    }
    return 0;
}
