// Any byte string given to Container::setFile either reads or raises a
// TachoError, and what was read is walked as tachodump shows it (text and
// JSON) without an exception escaping.
#include <cstddef>
#include <cstdint>

#include "DumpContainer.h"
#include "WalkBoth.h"
#include "container/Container.h"
#include "values/SignatureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Container container;
    try {
        container.setFile(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError& e) {
        // tachodump shows a container only when its VU payload merely has field errors.
        if (e.Number() != VYTachoData::kInvalidPropertyValue || !container.Vu() || !container.Vu()->Error()) return 0;
    }
    tachodump::WalkBoth([&](tachodump::DumpContext& c) { tachodump::DumpContainer(c, container); },
                        tachodump::SummaryOf(container));
    return 0;
}
