#include "Primitives.h"

#include <algorithm>
#include <climits>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace VYTachoData::modCrypt::detail {
namespace {

constexpr std::size_t kKeyRecordSize = 144;

openssl::Bignum ToBignum(ByteView bytes) {
    if (bytes.size() > INT_MAX) return nullptr;
    return openssl::Bignum(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, openssl::Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, openssl::Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

openssl::Pkey EvpKey(const BIGNUM* n, const BIGNUM* e) {
    // OpenSSL's RSA wants an odd modulus above the exponent; real keys have
    // 1024 bits.
    if (!BN_is_odd(n) || BN_ucmp(n, e) <= 0 || BN_num_bits(n) < 512) return nullptr;
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e) != 1)
        return nullptr;
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    openssl::PkeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return nullptr;
    return openssl::Pkey(key);
}

// Setting up an operation fetches the provider's algorithm, which costs as
// much as the operation itself: each thread keeps the context of the key it
// used last, and a decode's blocks all use the same key.
struct ThreadContext {
    std::weak_ptr<const void> key;
    openssl::PkeyContext ctx;
};
thread_local ThreadContext lastContext;

EVP_PKEY_CTX* ContextFor(const std::shared_ptr<const void>& owner, EVP_PKEY* key) {
    ThreadContext& last = lastContext;
    if (last.ctx && !last.key.owner_before(owner) && !owner.owner_before(last.key) && !last.key.expired())
        return last.ctx.get();
    last.ctx.reset(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!last.ctx || EVP_PKEY_verify_recover_init(last.ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(last.ctx.get(), RSA_NO_PADDING) != 1) {
        last.ctx.reset();
        return nullptr;
    }
    last.key = owner;
    return last.ctx.get();
}

}  // namespace

std::shared_ptr<const RsaPublicKey> RsaPublicKey::FromRecord(ByteView keyRecord) {
    if (keyRecord.size() != kKeyRecordSize) return nullptr;
    auto key = std::make_shared<RsaPublicKey>();
    key->n_ = ToBignum(keyRecord.subspan(8, 128));
    key->e_ = ToBignum(keyRecord.subspan(136, 8));
    if (!key->n_ || !key->e_ || BN_is_zero(key->n_.get())) return nullptr;
    key->modulusBytes_ = static_cast<std::size_t>(BN_num_bytes(key->n_.get()));
    key->key_ = EvpKey(key->n_.get(), key->e_.get());
    return key;
}

bool RsaPublicKey::Apply(ByteView value, std::span<std::uint8_t> out) const {
    if (modulusBytes_ > out.size() || out.size() > INT_MAX) return false;
    return key_ ? ApplyEvp(value, out) : ApplyBignum(value, out);
}

bool RsaPublicKey::ApplyEvp(ByteView value, std::span<std::uint8_t> out) const {
    // OpenSSL takes exactly the modulus width: leading zero bytes beyond it
    // are dropped, anything else there puts the value above the modulus.
    if (value.size() > modulusBytes_) {
        const std::size_t extra = value.size() - modulusBytes_;
        if (std::any_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(extra),
                        [](std::uint8_t b) { return b != 0; }))
            return false;
        value = value.subspan(extra);
    }
    EVP_PKEY_CTX* ctx = ContextFor(shared_from_this(), key_.get());
    std::size_t written = modulusBytes_;
    const std::size_t pad = out.size() - modulusBytes_;
    // RSA_NO_PADDING refuses values at or above the modulus.
    if (!ctx || EVP_PKEY_verify_recover(ctx, out.data() + pad, &written, value.data(), value.size()) != 1 ||
        written != modulusBytes_) {
        ERR_clear_error();
        return false;
    }
    std::fill_n(out.begin(), pad, std::uint8_t{0});
    return true;
}

bool RsaPublicKey::ApplyBignum(ByteView value, std::span<std::uint8_t> out) const {
    auto v = ToBignum(value);
    openssl::Bignum result(BN_new());
    openssl::BignumContext ctx(BN_CTX_new());
    if (!v || !result || !ctx) return false;
    // A representative at or above the modulus is no valid RSA value.
    if (BN_cmp(v.get(), n_.get()) >= 0) return false;
    if (BN_mod_exp(result.get(), v.get(), e_.get(), n_.get(), ctx.get()) != 1) return false;
    return BN_bn2binpad(result.get(), out.data(), static_cast<int>(out.size())) >= 0;
}

bool Sha1(ByteView data, Sha1Digest& digest) {
    // Fetched once; an implicit fetch on every block costs measurable time.
    static EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    unsigned int size = 0;
    return sha1 && EVP_Digest(data.data(), data.size(), digest.data(), &size, sha1, nullptr) == 1 &&
           size == digest.size();
}

}  // namespace VYTachoData::modCrypt::detail
