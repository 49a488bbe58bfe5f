#include "Primitives.h"

#include <climits>

#include "OpenSslHandles.h"

namespace VYTachoData::modCrypt::detail {
namespace {

openssl::Bignum ToBignum(ByteView bytes) {
    if (bytes.size() > INT_MAX) return nullptr;
    return openssl::Bignum(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

}  // namespace

bool RsaPublic(ByteView modulus, ByteView exponent, ByteView value, std::span<std::uint8_t> out) {
    auto n = ToBignum(modulus), e = ToBignum(exponent), v = ToBignum(value);
    openssl::Bignum result(BN_new());
    openssl::BignumContext ctx(BN_CTX_new());
    if (!n || !e || !v || !result || !ctx || BN_is_zero(n.get())) return false;
    // A representative at or above the modulus is no valid RSA value.
    if (BN_cmp(v.get(), n.get()) >= 0) return false;
    if (static_cast<std::size_t>(BN_num_bytes(n.get())) > out.size() || out.size() > INT_MAX) return false;
    if (BN_mod_exp(result.get(), v.get(), e.get(), n.get(), ctx.get()) != 1) return false;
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
