// Throughput of the signature check the decoders run per signed block, and
// of container decryption.
#include <benchmark/benchmark.h>

#include <numeric>

#include "TestRegistry.h"
#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace {

namespace modCrypt = VYTachoData::modCrypt;
using VYTachoData::Bytes;
using VYTachoData::modConvert::StringToHex;
using tachosynth::Equipment;
using tachosynth::TestPki;

// Fills the buffer with 1, 2, 3, and so on; the uint8_t value wraps from 255 to 0, so 1,024 bytes
// repeat the cycle four times.
Bytes Pattern(std::size_t size) {
    Bytes data(size);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    return data;
}

// Data signed under the test root: the European root is tried first and
// fails, as it does for every test download.
void BM_CheckSignature(benchmark::State& state) {
    // The registry is scoped to the test PKI for this benchmark only.
    const TestPki pki = TestPki::Builtin();
    tachosynth::ScopedTestRegistry registry(pki);
    const Bytes data = Pattern(static_cast<std::size_t>(state.range(0)));
    // The signature and both certificates are hex-encoded once here, because CheckSignature takes
    // strings; the conversion is not timed.
    const std::string signature = StringToHex(pki.Sign(Equipment::Vu, data));
    const std::string memberState = StringToHex(pki.MemberStateCertificate());
    const std::string vu = StringToHex(pki.EquipmentCertificate(Equipment::Vu));
    for (auto _ : state) {
        // A failed check reports the run as an error instead of as throughput.
        if (!modCrypt::CheckSignature(data, signature, memberState, vu)) state.SkipWithError("did not verify");
    }
    // iterations() is cast to 64 bits before the multiplication by the data size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckSignature)->Arg(1024)->Arg(64 * 1024);

// The chain alone, without reading the settings: the cost of the RSA work.
void BM_VerifyChainTestRoot(benchmark::State& state) {
    // No registry is set up: the root key record is passed in directly.
    const TestPki pki = TestPki::Builtin();
    const Bytes data = Pattern(static_cast<std::size_t>(state.range(0)));
    const Bytes signature = pki.Sign(Equipment::Vu, data), root = pki.RootKeyRecord();
    // Certificates are passed in chain order: the member-state certificate, then the VU
    // certificate it signs.
    const std::vector<Bytes> certificates{pki.MemberStateCertificate(), pki.EquipmentCertificate(Equipment::Vu)};
    for (auto _ : state) {
        if (!modCrypt::VerifyChain(data, signature, root, certificates)) state.SkipWithError("did not verify");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyChainTestRoot)->Arg(1024)->Arg(64 * 1024);

void BM_AESDecrypt(benchmark::State& state) {
    tachosynth::ScopedTestRegistry registry;
    // The registry is set up before the key and IV are fetched.
    const std::string key = modCrypt::GetKey(1), iv = modCrypt::GetKey(2);
    const Bytes plain = Pattern(static_cast<std::size_t>(state.range(0)));
    Bytes cipher = modCrypt::AESEncrypt(plain, key, iv);
    // The last 16 bytes (one AES block) of the ciphertext are cut off once, before timing; every
    // iteration decrypts this shortened buffer.
    cipher.resize(cipher.size() - 16);
    for (auto _ : state) benchmark::DoNotOptimize(modCrypt::AESDecrypt(cipher, key, iv));
    // Throughput counts the plaintext size given by the argument.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["decrypts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AESDecrypt)->Arg(64 * 1024)->Arg(1024 * 1024);

}  // namespace
