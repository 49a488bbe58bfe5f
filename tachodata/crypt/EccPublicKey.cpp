/*
 * Maps curve object identifiers to OpenSSL group names, builds EVP_PKEY public keys from
 * uncompressed points, and verifies plain r||s ECDSA signatures. A certificate's domain-parameter
 * bytes select a Curve by exact comparison, and PublicKey imports and checks the point for that
 * curve. Verify converts the signature to DER, picks a digest from the key's bit size and passes
 * both to OpenSSL. The curve table and the three fetched digests are shared by all callers and are
 * never changed after initialisation.
 */
#include "EccPublicKey.h"

#include <algorithm>
#include <array>
#include <climits>

#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include "EcdsaSignature.h"
#include "OpenSslHandles.h"

namespace VYTachoData::ecc {
namespace {

constexpr std::uint8_t kBrainpoolP256r1[] = {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x07};
constexpr std::uint8_t kBrainpoolP384r1[] = {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x0B};
constexpr std::uint8_t kBrainpoolP512r1[] = {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x0D};
constexpr std::uint8_t kPrime256v1[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};
constexpr std::uint8_t kSecp384r1[] = {0x2B, 0x81, 0x04, 0x00, 0x22};
constexpr std::uint8_t kSecp521r1[] = {0x2B, 0x81, 0x04, 0x00, 0x23};

// Each entry's oid views one of the arrays above. bits is the coordinate width before rounding up,
// so 521 bits becomes 66 bytes in Curve::Bytes.
const std::array<Curve, 6> kCurves{{
    {"brainpoolP256r1", kBrainpoolP256r1, 256},
    {"brainpoolP384r1", kBrainpoolP384r1, 384},
    {"brainpoolP512r1", kBrainpoolP512r1, 512},
    {"prime256v1", kPrime256v1, 256},
    {"secp384r1", kSecp384r1, 384},
    {"secp521r1", kSecp521r1, 521},
}};

using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, openssl::Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, openssl::Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

}  // namespace

const EVP_MD* DigestFor(EVP_PKEY* key) {
    // Fetched once: an implicit fetch on every verification costs measurable time.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    static EVP_MD* const sha384 = EVP_MD_fetch(nullptr, "SHA384", nullptr);
    static EVP_MD* const sha512 = EVP_MD_fetch(nullptr, "SHA512", nullptr);
    // A null key, a non-EC key, or a key whose bit size OpenSSL cannot report gets no digest,
    // which makes Verify return false.
    if (!key || !EVP_PKEY_is_a(key, "EC")) return nullptr;
    const int bits = EVP_PKEY_get_bits(key);
    // A 521-bit key falls past 384 and gets SHA-512, as do 512-bit keys.
    return bits <= 0 ? nullptr : bits <= 256 ? sha256 : bits <= 384 ? sha384 : sha512;
}

std::size_t ScalarSize(EVP_PKEY* key) {
    if (!key || !EVP_PKEY_is_a(key, "EC")) return 0;
    const int bits = EVP_PKEY_get_bits(key);
    // Rounds up to whole bytes: 256 bits gives 32, and 521 gives 66, so a secp521r1 signature is
    // 132 bytes.
    return bits <= 0 ? 0 : (static_cast<std::size_t>(bits) + 7) / 8;
}

std::span<const Curve> Curves() { return kCurves; }

// Linear search. The oid must match a table entry byte for byte and in length, so a prefix or a
// longer encoding finds nothing.
const Curve* CurveByOid(ByteView oid) {
    for (const auto& curve : kCurves)
        if (std::ranges::equal(curve.oid, oid)) return &curve;
    return nullptr;
}

const Curve* CurveByName(std::string_view name) {
    for (const auto& curve : kCurves)
        if (curve.name == name) return &curve;
    return nullptr;
}

std::shared_ptr<EVP_PKEY> PublicKey(const Curve& curve, ByteView point) {
    // Only the uncompressed form: 04, x, y.
    if (point.size() != 1 + 2 * curve.Bytes() || point[0] != 0x04) return nullptr;
    // Copied into a std::string because the builder needs a NUL-terminated string, and a
    // string_view need not be terminated.
    const std::string group(curve.name);
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    // Any failed allocation or push returns null; the owning handles free whatever was already
    // built.
    if (!builder || OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, group.c_str(), 0) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) != 1)
        return nullptr;
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    openssl::PkeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* raw = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return nullptr;
    // The key is wrapped before the check so that it is freed if the check rejects it.
    std::shared_ptr<EVP_PKEY> key(raw, EVP_PKEY_free);
    // Importing decodes the point onto the curve; the public check also
    // rejects points outside the group's prime-order subgroup.
    openssl::PkeyContext check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!check || EVP_PKEY_public_check(check.get()) != 1) return nullptr;
    return key;
}

bool Verify(EVP_PKEY* key, ByteView data, ByteView signature) {
    const std::size_t width = ScalarSize(key);
    // The width is checked before conversion, so a signature made for another curve size is
    // rejected instead of being split at the wrong point; a P-256 key needs exactly 64 bytes.
    if (width == 0 || signature.size() != 2 * width) return false;
    const auto der = PlainToDer(signature);
    const EVP_MD* digest = DigestFor(key);
    openssl::DigestContext context(EVP_MD_CTX_new());
    // The conversion, the digest and the context must all exist. EVP_DigestVerify hashes data
    // itself with the chosen digest, so data is the raw signed bytes, not a hash.
    return der && digest && context && EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), der->data(), der->size(), data.data(), data.size()) == 1;
}

}  // namespace VYTachoData::ecc
