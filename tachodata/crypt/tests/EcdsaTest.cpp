/*
 * Checks the ECDSA helpers on every curve of Curves(). A freshly generated OpenSSL key signs
 * through the test helper, and Verify must accept that signature and reject changed data, changed
 * or shortened signatures, a null key and another key. PublicKey must also reject malformed
 * points, and plain r‖s signatures must round-trip through DER. Each public key is rebuilt from
 * its encoded point alone, so Verify never sees the private key.
 */
#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <ostream>
#include <string>

#include "TestPkiEcc.h"
#include "crypt/EccPublicKey.h"
#include "crypt/EcdsaSignature.h"
#include "crypt/OpenSslHandles.h"

namespace VYTachoData::ecc {

// Test names and messages show the curve's name.
void PrintTo(const Curve& curve, std::ostream* out) { *out << curve.name; }

namespace {

// Both handles free through EVP_PKEY_free.
struct KeyPair {
    std::shared_ptr<EVP_PKEY> privateKey;
    std::shared_ptr<EVP_PKEY> publicKey;  // imported from the point alone
};

KeyPair Generate(const Curve& curve) {
    const std::string name(curve.name);
    KeyPair pair;
    // Generates a key on the named curve; the shared_ptr takes ownership with EVP_PKEY_free as
    // deleter.
    pair.privateKey.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", name.c_str()), EVP_PKEY_free);
    // Uncompressed point 04‖x‖y: for a 32-byte curve, 1 + 2 * 32 = 65 bytes.
    Bytes point(1 + 2 * curve.Bytes());
    std::size_t size = 0;
    EXPECT_EQ(EVP_PKEY_get_octet_string_param(pair.privateKey.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point.data(),
                                              point.size(), &size),
              1);
    // PublicKey sees only the encoded point, not the private key object.
    pair.publicKey = PublicKey(curve, point);
    return pair;
}

class EcdsaOnEveryCurve : public testing::TestWithParam<Curve> {};

TEST_P(EcdsaOnEveryCurve, VerifiesItsSignaturesAndNothingElse) {
    const Curve& curve = GetParam();
    const auto pair = Generate(curve);
    ASSERT_NE(pair.publicKey, nullptr);
    const Bytes data{'s', 'i', 'g', 'n', 'e', 'd', ' ', 'd', 'a', 't', 'a'};
    const Bytes signature = tachosynth::EcdsaSign(pair.privateKey.get(), data);
    // Plain r‖s, each curve.Bytes() wide: 64 bytes on a 256-bit curve.
    ASSERT_EQ(signature.size(), 2 * curve.Bytes());

    EXPECT_TRUE(Verify(pair.publicKey.get(), data, signature));
    Bytes otherData = data;
    otherData.back() ^= 0x01;
    EXPECT_FALSE(Verify(pair.publicKey.get(), otherData, signature));
    // Flips the high bit of the first byte of r, the first byte of s and the last byte of s.
    for (std::size_t at : {std::size_t{0}, signature.size() / 2, signature.size() - 1}) {
        Bytes bad = signature;
        bad[at] ^= 0x80;
        EXPECT_FALSE(Verify(pair.publicKey.get(), data, bad)) << at;
    }
    // Signatures must be exactly as wide as the curve.
    EXPECT_FALSE(Verify(pair.publicKey.get(), data, ByteView(signature).first(signature.size() - 2)));
    EXPECT_FALSE(Verify(pair.publicKey.get(), data, {}));
    // A null key gives false, not a crash.
    EXPECT_FALSE(Verify(nullptr, data, signature));
    // Another key of the same curve does not verify it.
    EXPECT_FALSE(Verify(Generate(curve).publicKey.get(), data, signature));
}

// The curve's name becomes the test's name suffix, for example …/brainpoolP256r1.
INSTANTIATE_TEST_SUITE_P(Curves, EcdsaOnEveryCurve, testing::ValuesIn(Curves().begin(), Curves().end()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EccPublicKey, RejectsMalformedPoints) {
    const Curve& curve = *CurveByName("brainpoolP256r1");
    Bytes point(65, 0x00);
    point[0] = 0x04;
    EXPECT_EQ(PublicKey(curve, point), nullptr);                      // (0, 0) is not on the curve
    EXPECT_EQ(PublicKey(curve, ByteView(point).first(33)), nullptr);  // compressed size
    EXPECT_EQ(PublicKey(curve, {}), nullptr);
}

TEST(EcdsaSignature, PlainAndDerRoundTrip) {
    Bytes plain(64);
    plain[0] = 0x80;  // r needs a leading zero in DER
    plain[63] = 0x01;
    const auto der = PlainToDer(plain);
    ASSERT_TRUE(der);
    // DerToPlain pads r and s back to 32 bytes each, restoring the leading and trailing values.
    EXPECT_EQ(DerToPlain(*der, 32), plain);
    // r alone needs more than 16 bytes, so a 16-byte width gives nullopt.
    EXPECT_FALSE(DerToPlain(*der, 16));  // r wider than 16 bytes
    // 63 bytes cannot split into equal r and s halves.
    EXPECT_FALSE(PlainToDer(ByteView(plain).first(63)));
    Bytes trailing = *der;
    trailing.push_back(0);
    // A byte after the DER sequence makes the encoding invalid.
    EXPECT_FALSE(DerToPlain(trailing, 32));
}

}  // namespace
}  // namespace VYTachoData::ecc
