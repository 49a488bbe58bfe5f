#pragma once
// Tachograph signatures store ECDSA as plain r||s; OpenSSL speaks DER
// ECDSA-Sig-Value. These convert between the two.
#include <optional>

#include "values/Bytes.h"

namespace VYTachoData::ecc {

// DER of r||s split in two halves; nullopt when the size is odd or zero.
std::optional<Bytes> PlainToDer(ByteView plain);
// r||s with each half `width` bytes; nullopt when der is malformed or a value is wider.
std::optional<Bytes> DerToPlain(ByteView der, std::size_t width);

}  // namespace VYTachoData::ecc
