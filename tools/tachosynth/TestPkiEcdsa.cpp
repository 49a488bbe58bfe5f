// ECDSA signing for the test PKI with deterministic nonces (RFC 6979, HMAC-DRBG
// over the curve's SHA-2), so that synthetic files are the same on every run.
// OpenSSL 3.0 signs with random nonces only; the nonce and the signature are
// computed here with its HMAC, BIGNUM and EC_POINT primitives. Verification
// elsewhere stays the library's.
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/hmac.h>
#include <openssl/objects.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "TestPkiEcc.h"
#include "crypt/EccPublicKey.h"
#include "crypt/OpenSslHandles.h"

namespace tachosynth {
namespace {

namespace openssl = VYTachoData::openssl;
namespace ecc = VYTachoData::ecc;

using Group = std::unique_ptr<EC_GROUP, openssl::Deleter<EC_GROUP, EC_GROUP_free>>;
using Point = std::unique_ptr<EC_POINT, openssl::Deleter<EC_POINT, EC_POINT_free>>;

// Every error from this file carries the "ECDSA signing: " prefix.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("ECDSA signing: " + what); }

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

openssl::Bignum NewNumber() {
    openssl::Bignum n(BN_new());
    Check(n != nullptr, "out of memory");
    return n;
}

// RFC 6979 2.3.2: the leftmost qlen bits of bytes as an integer.
openssl::Bignum BitsToInt(ByteView bytes, int qlen) {
    openssl::Bignum n(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    Check(n != nullptr, "out of memory");
    const int blen = static_cast<int>(bytes.size()) * 8;
    if (blen > qlen) Check(BN_rshift(n.get(), n.get(), blen - qlen) == 1, "shift");
    return n;
}

// RFC 6979 2.3.3: an integer below q as rlen/8 bytes.
Bytes IntToOctets(const BIGNUM* n, std::size_t size) {
    // BN_bn2binpad pads with leading zeros and returns -1 when n needs more than size bytes, which
    // throws.
    Bytes out(size);
    Check(BN_bn2binpad(n, out.data(), static_cast<int>(size)) == static_cast<int>(size), "number too wide");
    return out;
}

// The HMAC-DRBG of RFC 6979 3.2, keyed with the private key and the hash.
class NonceGenerator {
public:
    // rlen rounds qlen up to whole bytes, so a 256-bit order gives 32. The seed is x followed by
    // the hash reduced mod q, both rlen bytes. The two rounds with separators 00 and 01 set K =
    // HMAC_K(V||sep||seed) and then V = HMAC_K(V).
    NonceGenerator(const EVP_MD* md, const BIGNUM* x, ByteView hash, const BIGNUM* q, BN_CTX* ctx)
        : md_(md), q_(q), qlen_(BN_num_bits(q)), rlen_((static_cast<std::size_t>(qlen_) + 7) / 8) {
        const std::size_t hlen = static_cast<std::size_t>(EVP_MD_get_size(md));
        v_.assign(hlen, 0x01);
        k_.assign(hlen, 0x00);
        openssl::Bignum reduced = BitsToInt(hash, qlen_);
        Check(BN_nnmod(reduced.get(), reduced.get(), q, ctx) == 1, "reduce");
        seed_ = IntToOctets(x, rlen_);
        const Bytes h = IntToOctets(reduced.get(), rlen_);
        seed_.insert(seed_.end(), h.begin(), h.end());
        for (std::uint8_t step : {0x00, 0x01}) {
            k_ = Mac(k_, Join(step, seed_));
            v_ = Mac(k_, v_);
        }
    }

    // The next candidate k in [1, q-1].
    openssl::Bignum Next() {
        // The first call uses the state left by the constructor. Each later call, after a rejected
        // candidate or a retry from EcdsaSign, first updates K with separator 00 and an empty
        // tail, then updates V.
        for (;;) {
            if (started_) {
                k_ = Mac(k_, Join(0x00, {}));
                v_ = Mac(k_, v_);
            }
            started_ = true;
            Bytes t;
            // Blocks of V are concatenated until they give at least qlen bits, which is one block
            // for SHA-256 and a 256-bit order.
            while (t.size() * 8 < static_cast<std::size_t>(qlen_)) {
                v_ = Mac(k_, v_);
                t.insert(t.end(), v_.begin(), v_.end());
            }
            openssl::Bignum k = BitsToInt(t, qlen_);
            // A zero candidate or one not below q is discarded, and the loop updates K and V
            // again.
            if (!BN_is_zero(k.get()) && BN_cmp(k.get(), q_) < 0) return k;
        }
    }

private:
    Bytes Join(std::uint8_t separator, ByteView tail) const {
        Bytes out = v_;
        out.push_back(separator);
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }
    // The buffer is sized for the largest digest and then trimmed to the length HMAC reports.
    Bytes Mac(ByteView key, ByteView data) const {
        Bytes out(EVP_MAX_MD_SIZE);
        unsigned int size = 0;
        Check(HMAC(md_, key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &size) != nullptr,
              "HMAC");
        out.resize(size);
        return out;
    }

    const EVP_MD* md_;
    const BIGNUM* q_;
    int qlen_;
    std::size_t rlen_;
    // v_ and k_ are the generator's V and K state; seed_ is used only while constructing.
    Bytes v_, k_, seed_;
    bool started_ = false;
};

}  // namespace

// DigestFor and ScalarSize choose the hash and the width of r and s. A null digest, a zero width
// or a missing group name all end in the same error.
Bytes EcdsaSign(EVP_PKEY* key, ByteView data) {
    const EVP_MD* md = ecc::DigestFor(key);
    const std::size_t width = ecc::ScalarSize(key);
    char groupName[64];
    if (!md || width == 0 ||
        EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, groupName, sizeof groupName, nullptr) != 1)
        Fail("not an EC key on a named curve");
    Group group(EC_GROUP_new_by_curve_name(OBJ_sn2nid(groupName)));
    Check(group != nullptr, "unknown curve");
    // Ownership of rawX passes to x, which frees it.
    BIGNUM* rawX = nullptr;
    Check(EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &rawX) == 1, "no private key");
    const openssl::Bignum x(rawX);
    openssl::BignumContext ctx(BN_CTX_new());
    Check(ctx != nullptr, "out of memory");
    // q is borrowed from group and is valid only while group lives.
    const BIGNUM* q = EC_GROUP_get0_order(group.get());

    Bytes hash(static_cast<std::size_t>(EVP_MD_get_size(md)));
    Check(EVP_Digest(data.data(), data.size(), hash.data(), nullptr, md, nullptr) == 1, "hash");
    // The same hash seeds the nonce generator, so the nonce depends on both the key and the data.
    openssl::Bignum e = BitsToInt(hash, BN_num_bits(q));

    NonceGenerator nonces(md, x.get(), hash, q, ctx.get());
    Point point(EC_POINT_new(group.get()));
    Check(point != nullptr, "out of memory");
    // These numbers are allocated once and overwritten on each retry of the loop.
    openssl::Bignum r = NewNumber(), s = NewNumber(), kInverse = NewNumber();
    for (;;) {
        const openssl::Bignum k = nonces.Next();
        // r = x(kG) mod q; s = k^-1 (e + r x) mod q; a zero r or s takes the next k.
        Check(EC_POINT_mul(group.get(), point.get(), k.get(), nullptr, nullptr, ctx.get()) == 1 &&
                  EC_POINT_get_affine_coordinates(group.get(), point.get(), r.get(), nullptr, ctx.get()) == 1 &&
                  BN_nnmod(r.get(), r.get(), q, ctx.get()) == 1,
              "point multiplication");
        if (BN_is_zero(r.get())) continue;
        Check(BN_mod_inverse(kInverse.get(), k.get(), q, ctx.get()) != nullptr &&
                  BN_mod_mul(s.get(), r.get(), x.get(), q, ctx.get()) == 1 &&
                  BN_mod_add(s.get(), s.get(), e.get(), q, ctx.get()) == 1 &&
                  BN_mod_mul(s.get(), s.get(), kInverse.get(), q, ctx.get()) == 1,
              "scalar arithmetic");
        if (!BN_is_zero(s.get())) break;
    }
    // r and s are each left-padded to width, giving 64 bytes for a width of 32.
    Bytes out = IntToOctets(r.get(), width);
    const Bytes sBytes = IntToOctets(s.get(), width);
    out.insert(out.end(), sBytes.begin(), sBytes.end());
    return out;
}

}  // namespace tachosynth
