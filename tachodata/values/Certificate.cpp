/*
 * Stores certificate bytes only once the width check passes, otherwise the previous bytes stay;
 * shows them as hex.
 */
#include "Certificate.h"

#include "CheckWidth.h"
#include "modConvert.h"

namespace VYTachoData {

void Certificate::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    value_.assign(raw.begin(), raw.end());
}

std::string Certificate::ToString() const { return modConvert::StringToHex(value_); }

}  // namespace VYTachoData
