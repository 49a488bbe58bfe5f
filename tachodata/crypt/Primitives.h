#pragma once
// The two raw operations the certificate and signature checks rest on.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "OpenSslHandles.h"
#include "values/Bytes.h"

namespace VYTachoData::modCrypt::detail {

using Sha1Digest = std::array<std::uint8_t, 20>;

// The public half of an RSA key record (holder reference 8, modulus 128,
// exponent 8), built once and kept: OpenSSL then keeps its Montgomery setup
// for every later operation with it.
class RsaPublicKey : public std::enable_shared_from_this<RsaPublicKey> {
public:
    // nullptr when the record has the wrong length or a zero modulus.
    static std::shared_ptr<const RsaPublicKey> FromRecord(ByteView keyRecord);

    // value^exponent mod modulus (the raw public operation), written big-endian
    // over the full width of out (leading zero bytes kept). False when value is
    // not below the modulus, out is narrower than the modulus, or OpenSSL fails.
    bool Apply(ByteView value, std::span<std::uint8_t> out) const;

private:
    bool ApplyEvp(ByteView value, std::span<std::uint8_t> out) const;
    bool ApplyBignum(ByteView value, std::span<std::uint8_t> out) const;

    openssl::Bignum n_, e_;
    std::size_t modulusBytes_ = 0;
    // nullptr for numbers OpenSSL's RSA refuses (an even or short modulus):
    // those go through a plain modular exponentiation, with the same result.
    openssl::Pkey key_;
};

// False only when OpenSSL fails.
bool Sha1(ByteView data, Sha1Digest& digest);

}  // namespace VYTachoData::modCrypt::detail
