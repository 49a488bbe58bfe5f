/*
 * Each alias is a std::unique_ptr whose deleter calls the matching OpenSSL free function, so the
 * object is released at reset or scope exit.
 */
#pragma once
// Owning handles for the OpenSSL objects used here, freed on every path.
#include <memory>

#include <openssl/bn.h>
#include <openssl/evp.h>

namespace VYTachoData::openssl {

// The free function is a template argument, so the deleter stores nothing and each handle stays
// the size of a plain pointer.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const noexcept { Free(p); }
};

using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using BignumContext = std::unique_ptr<BN_CTX, Deleter<BN_CTX, BN_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Pkey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;

}  // namespace VYTachoData::openssl
