#include "Certificate.h"

#include "TachoError.h"
#include "modConvert.h"

namespace VYTachoData {

void Certificate::setValue(ByteView raw) {
    if (raw.size() != kWidth) throw TachoError(kInvalidPropertyValue, "a certificate is 194 bytes");
    value_.assign(raw.begin(), raw.end());
}

std::string Certificate::ToString() const { return modConvert::StringToHex(value_); }

}  // namespace VYTachoData
