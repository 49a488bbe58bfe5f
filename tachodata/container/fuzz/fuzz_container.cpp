// Any byte string given to Container::setFile either reads or raises a TachoError.
#include <cstddef>
#include <cstdint>

#include "container/Container.h"
#include "values/SignatureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VYTachoData::SignatureChecks off(false);
    VYTachoData::Container container;
    try {
        container.setFile(VYTachoData::ByteView(data, size));
    } catch (const VYTachoData::TachoError&) {
    }
    return 0;
}
