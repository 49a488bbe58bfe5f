// Any byte string given to Vu::setValue either decodes or raises a TachoError,
// and what decoded is walked as tachodump shows it (text and JSON) without an
// exception escaping.
#include <cstddef>
#include <cstdint>

#include "DumpVu.h"
#include "WalkBoth.h"
#include "values/SignatureChecks.h"
#include "vu/Vu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // RSA checks only slow the search down; decoding is what is under test.
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Vu vu;
    try {
        vu.setValue(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError& e) {
        if (e.Number() != VYTachoData::kInvalidPropertyValue) return 0;  // tachodump shows nothing either
    }
    tachodump::WalkBoth([&](tachodump::DumpContext& c) { tachodump::DumpVu(c, vu); }, tachodump::SummaryOf(vu));
    return 0;
}
