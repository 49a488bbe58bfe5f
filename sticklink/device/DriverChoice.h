#pragma once
#include <memory>

#include "device/FtDriver.h"

namespace sticklink {

// STICKLINK_DEVICE unset or "ftdi": libftdi1; "sim": the simulated stick and
// board. Any other value gives a driver without devices, so that a mistyped
// setting never reaches real hardware.
std::unique_ptr<FtDriver> driverFromEnvironment();

}  // namespace sticklink
