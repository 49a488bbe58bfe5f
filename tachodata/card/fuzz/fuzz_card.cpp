// Any byte string given to Card::setValue either decodes or raises a
// TachoError, and what decoded is walked as tachodump shows it (text and
// JSON) without an exception escaping.
#include <cstddef>
#include <cstdint>

#include "DumpCard.h"
#include "WalkBoth.h"
#include "card/Card.h"
#include "values/SignatureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // RSA checks only slow the search down; decoding is what is under test.
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Card card;
    try {
        card.setValue(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError&) {
        return 0;  // tachodump shows nothing of a card that failed
    }
    tachodump::WalkBoth([&](tachodump::DumpContext& c) { tachodump::DumpCard(c, card); }, tachodump::SummaryOf(card));
    return 0;
}
