#pragma once
// The least work a signature check can cost: one RSA-1024 PKCS #1 v1.5
// SHA-1 verification through EVP, with the key and its context set up
// beforehand, timed on this thread. Decoding benchmarks print the number of
// verifications a file needs times this beside their own times.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <ctime>
#include <memory>

namespace corvane_bench {

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double RsaVerificationSeconds() {
    static const double seconds = [] {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> sign(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> verify(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                          EVP_PKEY_CTX_free);
        const unsigned char digest[20] = {1, 2, 3};
        unsigned char signature[128];
        std::size_t length = sizeof signature;
        EVP_PKEY_sign_init(sign.get());
        EVP_PKEY_CTX_set_rsa_padding(sign.get(), RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(sign.get(), EVP_sha1());
        EVP_PKEY_sign(sign.get(), signature, &length, digest, sizeof digest);
        EVP_PKEY_verify_init(verify.get());
        EVP_PKEY_CTX_set_rsa_padding(verify.get(), RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(verify.get(), EVP_sha1());
        constexpr int kRounds = 4000;
        int verified = 0;
        const double start = ThreadSeconds();
        for (int i = 0; i < kRounds; ++i)
            verified += EVP_PKEY_verify(verify.get(), signature, length, digest, sizeof digest) == 1;
        const double seconds = (ThreadSeconds() - start) / kRounds;
        return verified == kRounds ? seconds : 0.0;
    }();
    return seconds;
}

// Counters: rsa_ops (verifications per file) and rsa_floor_ms (their time).
inline void ReportRsaFloor(benchmark::State& state, std::size_t verifications) {
    state.counters["rsa_ops"] = static_cast<double>(verifications);
    state.counters["rsa_floor_ms"] = static_cast<double>(verifications) * RsaVerificationSeconds() * 1e3;
}

}  // namespace corvane_bench
