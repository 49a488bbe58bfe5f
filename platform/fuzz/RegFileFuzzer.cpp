// Any byte string either parses or gives a RegistryError; what parses must
// survive a write and re-read unchanged.
#include "platform/registry/RegFileFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane::platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegDocument doc;
    try {
        doc = ParseRegFile(text, "fuzz.reg");
    } catch (const RegistryError&) {
        return 0;
    }
    const std::string written = FormatRegFile(doc);
    if (FormatRegFile(ParseRegFile(written, "fuzz.reg")) != written) {
        std::abort();
    }
    return 0;
}
