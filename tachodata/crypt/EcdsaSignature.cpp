/*
 * Converts ECDSA signatures between the fixed-width r||s form and OpenSSL's DER encoding by way of
 * an ECDSA_SIG object, returning nullopt on any failure.
 */
#include "EcdsaSignature.h"

#include <climits>
#include <memory>

#include <openssl/ecdsa.h>

#include "OpenSslHandles.h"

namespace VYTachoData::ecc {
namespace {

using Signature = std::unique_ptr<ECDSA_SIG, openssl::Deleter<ECDSA_SIG, ECDSA_SIG_free>>;

}  // namespace

std::optional<Bytes> PlainToDer(ByteView plain) {
    // The INT_MAX bound exists because BN_bin2bn takes an int length.
    if (plain.empty() || plain.size() % 2 != 0 || plain.size() > INT_MAX) return std::nullopt;
    const int half = static_cast<int>(plain.size() / 2);
    openssl::Bignum r(BN_bin2bn(plain.data(), half, nullptr));
    openssl::Bignum s(BN_bin2bn(plain.data() + half, half, nullptr));
    Signature signature(ECDSA_SIG_new());
    if (!r || !s || !signature || ECDSA_SIG_set0(signature.get(), r.get(), s.get()) != 1) return std::nullopt;
    // ECDSA_SIG_set0 takes ownership only when it succeeds. Releasing here stops the Bignum
    // handles from freeing values the signature now frees; on failure the handles still own them.
    r.release();  // owned by signature now
    s.release();
    // The first call, with no output pointer, only measures the encoding; the second call writes
    // it and advances out.
    const int size = i2d_ECDSA_SIG(signature.get(), nullptr);
    if (size <= 0) return std::nullopt;
    Bytes der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    if (i2d_ECDSA_SIG(signature.get(), &out) != size) return std::nullopt;
    return der;
}

std::optional<Bytes> DerToPlain(ByteView der, std::size_t width) {
    // width must fit in an int for BN_bn2binpad, and the DER length must fit in a long for
    // d2i_ECDSA_SIG.
    if (der.size() > LONG_MAX || width == 0 || width > INT_MAX / 2) return std::nullopt;
    const unsigned char* in = der.data();
    Signature signature(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(der.size())));
    // d2i reads a single value, so any bytes after the sequence make the input invalid.
    if (!signature || in != der.data() + der.size()) return std::nullopt;
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    Bytes plain(2 * width);
    const int w = static_cast<int>(width);
    // BN_bn2binpad left-pads with zeros and fails when a value is wider than w; for example, an r
    // with 33 significant bytes and width 32 returns nullopt.
    if (BN_bn2binpad(r, plain.data(), w) != w || BN_bn2binpad(s, plain.data() + width, w) != w) return std::nullopt;
    return plain;
}

}  // namespace VYTachoData::ecc
