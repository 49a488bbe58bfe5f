#include "ExtendedSerialNumber.h"

#include "CheckWidth.h"
#include "modConvert.h"

namespace VYTachoData {

Bytes ExtendedSerialNumber::Value() const {
    Bytes out = modConvert::LongToString(serialNumber_);
    const auto& monthYear = monthYear_->Value();
    out.insert(out.end(), monthYear.begin(), monthYear.end());
    out.push_back(static_cast<std::uint8_t>(kind_->Value()));
    out.push_back(static_cast<std::uint8_t>(manufacturer_->Value()));
    return out;
}

void ExtendedSerialNumber::setValue(ByteView raw) {
    // Once the width is right no part can fail: every byte is a valid code.
    CheckWidth(raw, kWidth);
    serialNumber_ = modConvert::StringToLong(raw.first(4));
    monthYear_->setValue(raw.subspan(4, 2));
    kind_->setValue(raw[6]);
    manufacturer_->setValue(raw[7]);
}

}  // namespace VYTachoData
