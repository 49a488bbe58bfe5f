#pragma once
#include "link/LinkState.h"

namespace sticklink {

// The process-wide state record behind the exports, made when the library
// is loaded; its device driver is chosen then from STICKLINK_DEVICE.
LinkState& theLink();

}  // namespace sticklink
