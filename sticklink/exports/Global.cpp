#include "exports/Global.h"

#include "device/DriverChoice.h"

namespace sticklink {

LinkState& theLink() {
    static LinkState link(driverFromEnvironment());
    return link;
}

namespace {
// Make the record (and choose the device) at load rather than at first call.
[[maybe_unused]] const LinkState& loaded = theLink();
}  // namespace

}  // namespace sticklink
