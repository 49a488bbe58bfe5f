#pragma once
// ECDSA public keys of the second generation as OpenSSL EVP_PKEY objects,
// and verification of plain r||s signatures with the SHA-2 that fits the
// curve (256 bits SHA-256, 384 SHA-384, 512 and 521 SHA-512).
#include <memory>
#include <span>
#include <string_view>

#include <openssl/types.h>

#include "values/Bytes.h"

namespace VYTachoData::ecc {

struct Curve {
    std::string_view name;                                // OpenSSL group name
    ByteView oid;                                         // DER content bytes of the object identifier
    std::size_t bits;                                     // field size
    std::size_t Bytes() const { return (bits + 7) / 8; }  // width of x, y, r and s
};

// brainpoolP256r1, brainpoolP384r1, brainpoolP512r1, prime256v1 (NIST P-256),
// secp384r1, secp521r1.
std::span<const Curve> Curves();
const Curve* CurveByOid(ByteView oid);
const Curve* CurveByName(std::string_view name);

// The key of an uncompressed point (04 || x || y) on the curve; null when
// the point has the wrong size or is not on the curve.
std::shared_ptr<EVP_PKEY> PublicKey(const Curve& curve, ByteView point);

// The SHA-2 that fits the key's curve (fetched once); null for a key that is no EC key.
const EVP_MD* DigestFor(EVP_PKEY* key);
// Bytes of r and of s for the key's curve; 0 for a key that is no EC key.
std::size_t ScalarSize(EVP_PKEY* key);

// True when signature (r||s, each as wide as the key's curve) is a valid
// ECDSA signature of data under key. Never throws; any malformed input is false.
bool Verify(EVP_PKEY* key, ByteView data, ByteView signature);

}  // namespace VYTachoData::ecc
