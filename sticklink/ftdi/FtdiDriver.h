#pragma once
// FTDI USB chips through libftdi1, presented as the D2XX calls the library makes.
#include "device/FtDriver.h"

namespace sticklink {

class FtdiDriver final : public FtDriver {
public:
    FtStatus ListCount(std::uint32_t& count) override;
    FtStatus ListSerial(std::uint32_t index, std::string& serial) override;
    FtStatus Open(std::uint32_t index, std::unique_ptr<FtHandle>& handle) override;
    corvane::platform::Clock& clock() override { return clock_; }

private:
    corvane::platform::SystemClock clock_;
};

}  // namespace sticklink
