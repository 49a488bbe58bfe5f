// AES-192-CBC with PKCS #7 padding; the IV travels after the ciphertext.
#include <algorithm>
#include <climits>

#include "OpenSslHandles.h"
#include "modCrypt.h"
#include "values/TachoError.h"

namespace VYTachoData::modCrypt {
namespace {

// A 24-byte key selects AES-192; CBC takes a 16-byte IV and 16-byte blocks, so padding adds 1 to
// 16 bytes.
constexpr std::size_t kKeySize = 24;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kBlockSize = 16;

const EVP_CIPHER* Aes192Cbc() {
    // Fetched once: an explicit fetch per call would cost more than a small block.
    static const EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
    return cipher;
}

[[noreturn]] void Fail(const std::string& what) { throw TachoError(kInvalidProcedureCall, what); }

const unsigned char* AsBytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Runs data through an initialised context; output holds the result.
Bytes Transform(EVP_CIPHER_CTX* ctx, ByteView data, const char* failure) {
    // One spare block of room: encryption padding adds at most 16 bytes, and the final call writes
    // at most one block.
    Bytes out(data.size() + kBlockSize);
    std::size_t written = 0;
    // EVP takes int lengths: feed large inputs in pieces.
    constexpr std::size_t kChunk = INT_MAX / 2;
    // An empty input skips the loop and only the final call runs; encrypting it then yields one
    // block of padding alone.
    for (std::size_t at = 0; at < data.size(); at += kChunk) {
        int n = 0;
        const auto len = static_cast<int>(std::min(kChunk, data.size() - at));
        if (EVP_CipherUpdate(ctx, out.data() + written, &n, data.data() + at, len) != 1) Fail(failure);
        written += static_cast<std::size_t>(n);
    }
    int n = 0;
    // On decryption the final call also checks the padding, so a wrong key or damaged data usually
    // throws here.
    if (EVP_CipherFinal_ex(ctx, out.data() + written, &n) != 1) Fail(failure);
    out.resize(written + static_cast<std::size_t>(n));
    return out;
}

openssl::CipherContext Start(std::string_view key, std::string_view iv, bool encrypt) {
    // Key and IV are taken as their raw characters; a wrong length throws before any context is
    // built.
    if (key.size() != kKeySize) Fail("the AES key must be 24 characters, not " + std::to_string(key.size()));
    if (iv.size() != kIvSize) Fail("the AES IV must be 16 characters, not " + std::to_string(iv.size()));
    openssl::CipherContext ctx(EVP_CIPHER_CTX_new());
    // A null context, a cipher that could not be fetched and a failed init all throw the same
    // error.
    if (!ctx || !Aes192Cbc() ||
        EVP_CipherInit_ex2(ctx.get(), Aes192Cbc(), AsBytes(key), AsBytes(iv), encrypt ? 1 : 0, nullptr) != 1)
        Fail("AES is not available");
    return ctx;
}

}  // namespace

Bytes AESDecrypt(ByteView data, std::string_view key, std::string_view iv) {
    auto ctx = Start(key, iv, false);
    return Transform(ctx.get(), data, "the data does not decrypt with this key");
}

Bytes AESEncrypt(ByteView data, std::string_view key, std::string_view iv) {
    auto ctx = Start(key, iv, true);
    // The IV is appended after the ciphertext, and AESDecrypt does not read it from the data:
    // TaggedRecord in the tests cuts these 16 bytes off before use.
    Bytes out = Transform(ctx.get(), data, "the data could not be encrypted");
    out.insert(out.end(), AsBytes(iv), AsBytes(iv) + kIvSize);
    return out;
}

}  // namespace VYTachoData::modCrypt
