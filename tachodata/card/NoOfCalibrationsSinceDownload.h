#pragma once
// EF Card_Download of a workshop card: calibrations since the last download.
#include <cstdint>

#include "card/CardEF.h"
#include "values/CheckWidth.h"
#include "values/modConvert.h"

namespace VYTachoData {

class NoOfCalibrationsSinceDownload : public CardEF {
public:
    // The data dictionary names this property after its class, which C++
    // reserves for constructors.
    std::int32_t Calibrations() const { return calibrations_; }

private:
    void Decode(ByteView raw) override {
        CheckWidth(raw, 2);
        calibrations_ = modConvert::StringToLong(raw);
    }

    std::int32_t calibrations_ = 0;
};

}  // namespace VYTachoData
