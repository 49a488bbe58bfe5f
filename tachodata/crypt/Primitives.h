#pragma once
// The two raw operations the certificate and signature checks rest on.
#include <array>
#include <cstdint>
#include <span>

#include "values/Bytes.h"

namespace VYTachoData::modCrypt::detail {

using Sha1Digest = std::array<std::uint8_t, 20>;

// value^exponent mod modulus (the RSA public operation), written big-endian
// over the full width of out (leading zero bytes kept). False when value is
// not below the modulus, out is narrower than the modulus, or OpenSSL fails.
bool RsaPublic(ByteView modulus, ByteView exponent, ByteView value, std::span<std::uint8_t> out);

// False only when OpenSSL fails.
bool Sha1(ByteView data, Sha1Digest& digest);

}  // namespace VYTachoData::modCrypt::detail
