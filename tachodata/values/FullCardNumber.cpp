#include "FullCardNumber.h"

#include "CheckWidth.h"

namespace VYTachoData {

Bytes FullCardNumber::Value() const {
    Bytes out{static_cast<std::uint8_t>(cardType_->Value()), static_cast<std::uint8_t>(memberState_->Value())};
    const auto number = cardNumber_->Value();
    out.insert(out.end(), number.begin(), number.end());
    return out;
}

void FullCardNumber::setValue(ByteView raw) {
    // Once the width is right no part can fail: every byte is a valid code.
    CheckWidth(raw, kWidth);
    cardType_->setValue(raw[0]);
    memberState_->setValue(raw[1]);
    cardNumber_->setValue(raw.subspan(2));
}

}  // namespace VYTachoData
