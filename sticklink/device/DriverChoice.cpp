/*
 * Chooses the device driver from STICKLINK_DEVICE. Any value it does not recognise yields
 * NoDeviceDriver, whose listing calls fail with kFtOtherError and whose Open reports
 * kFtDeviceNotFound, while it still supplies a real system clock.
 */
#include "device/DriverChoice.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ftdi/FtdiDriver.h"
#include "sim/SimDriver.h"

namespace sticklink {
namespace {

class NoDeviceDriver final : public FtDriver {
public:
    FtStatus ListCount(std::uint32_t&) override { return kFtOtherError; }
    FtStatus ListSerial(std::uint32_t, std::string&) override { return kFtOtherError; }
    FtStatus Open(std::uint32_t, std::unique_ptr<FtHandle>&) override { return kFtDeviceNotFound; }
    corvane::platform::Clock& clock() override { return clock_; }

private:
    corvane::platform::SystemClock clock_;
};

}  // namespace

std::unique_ptr<FtDriver> driverFromEnvironment() {
    const char* choice = std::getenv("STICKLINK_DEVICE");
    // An unset variable becomes the empty name and so takes the libftdi1 branch, which means
    // choice is never null when the message below is printed.
    const std::string_view name = choice ? choice : "";
    if (name.empty() || name == "ftdi") return std::make_unique<FtdiDriver>();
    if (name == "sim") return sim::SimDriver::FromEnvironment();
    std::fprintf(stderr, "StickLink: STICKLINK_DEVICE=%s is neither \"ftdi\" nor \"sim\"; no device is used\n",
                 choice);
    return std::make_unique<NoDeviceDriver>();
}

}  // namespace sticklink
