// Cost of the second-generation signature checks: one ECDSA verification per
// curve (the floor of any signed gen2 decode), a certificate import, and a
// signed block checked with its chain (certificates verified once, then
// remembered).
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <numeric>
#include <string>

#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "crypt/EccCertificate.h"
#include "crypt/EccPublicKey.h"
#include "crypt/Gen2Chain.h"

namespace {

namespace ecc = VYTachoData::ecc;
using VYTachoData::Bytes;
using tachosynth::EccTestPki;
using tachosynth::Equipment;

Bytes Pattern(std::size_t size) {
    Bytes data(size);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    return data;
}

// A fresh key on curve Curves()[range(0)], its signature of 1 KiB, verified over and over.
void BM_EcdsaVerify(benchmark::State& state) {
    const auto& curve = ecc::Curves()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(curve.name));
    const std::string name(curve.name);
    std::shared_ptr<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", name.c_str()), EVP_PKEY_free);
    const Bytes data = Pattern(1024);
    const Bytes signature = tachosynth::EcdsaSign(key.get(), data);
    for (auto _ : state) {
        if (!ecc::Verify(key.get(), data, signature)) state.SkipWithError("did not verify");
    }
    state.counters["verifies/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EcdsaVerify)->DenseRange(0, static_cast<int>(ecc::Curves().size()) - 1);

// Parsing a certificate, with the import and check of its public key.
void BM_CertificateParse(benchmark::State& state) {
    const Bytes certificate = EccTestPki::Builtin().EquipmentCertificate(Equipment::Vu);
    for (auto _ : state) benchmark::DoNotOptimize(VYTachoData::EccCertificate::Parse(certificate));
}
BENCHMARK(BM_CertificateParse);

// What a decoder pays per signed block of a test download (brainpoolP256r1
// member state, NIST P-256 VU key): the chain comes from the cache.
void BM_SignedBlockWithChain(benchmark::State& state) {
    tachosynth::ScopedTestRegistry registry;
    const auto& pki = EccTestPki::Builtin();
    const Bytes data = Pattern(static_cast<std::size_t>(state.range(0)));
    const Bytes signature = pki.Sign(Equipment::Vu, data);
    const Bytes& msca = pki.MemberStateCertificate(Equipment::Vu);
    const Bytes& vu = pki.EquipmentCertificate(Equipment::Vu);
    for (auto _ : state) {
        if (!VYTachoData::VerifyGen2SignedData(msca, vu, data, signature).valid) state.SkipWithError("did not verify");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignedBlockWithChain)->Arg(1024)->Arg(64 * 1024);

}  // namespace
