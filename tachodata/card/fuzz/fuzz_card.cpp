// Any byte string given to Card::setValue either decodes or raises a TachoError.
#include <cstddef>
#include <cstdint>

#include "card/Card.h"
#include "values/SignatureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // RSA checks only slow the search down; decoding is what is under test.
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Card card;
    try {
        card.setValue(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError&) {
    }
    return 0;
}
