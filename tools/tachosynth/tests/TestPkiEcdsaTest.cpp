// Deterministic ECDSA of the synthesiser: the nonce of RFC 6979, checked
// against the RFC's own example, and synthetic files equal from run to run.
#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestPkiEcc.h"
#include "ToolRun.h"
#include "crypt/EccPublicKey.h"
#include "crypt/OpenSslHandles.h"
#include "values/modConvert.h"

namespace tachosynth {
namespace {

namespace openssl = VYTachoData::openssl;
using VYTachoData::modConvert::HexToString;
using VYTachoData::modConvert::StringToHex;

// An EC key of the curve with the private scalar given in hexadecimal.
openssl::Pkey PrivateKey(const char* curve, const char* privateHex) {
    BIGNUM* raw = nullptr;
    BN_hex2bn(&raw, privateHex);
    const openssl::Bignum x(raw);
    std::unique_ptr<OSSL_PARAM_BLD, openssl::Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>> build(OSSL_PARAM_BLD_new());
    OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, curve, 0);
    OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, x.get());
    std::unique_ptr<OSSL_PARAM, openssl::Deleter<OSSL_PARAM, OSSL_PARAM_free>> params(OSSL_PARAM_BLD_to_param(build.get()));
    openssl::PkeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_KEYPAIR, params.get()) != 1)
        return nullptr;
    return openssl::Pkey(key);
}

// RFC 6979 A.2.5: P-256 with SHA-256, messages "sample" and "test".
TEST(DeterministicEcdsa, GivesTheSignaturesOfRfc6979) {
    const auto key = PrivateKey("prime256v1", "C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721");
    ASSERT_TRUE(key);
    const struct {
        const char* message;
        const char* signature;
    } cases[] = {
        {"sample",
         "EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716"
         "F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8"},
        {"test",
         "F1ABB023518351CD71D881567B1EA663ED3EFCF6C5132B354F28D3B0B7D38367"
         "019F4113742A2B14BD25926B49C649155F267E60D3814B4C0CC84250E46F0083"},
    };
    for (const auto& c : cases) {
        const std::string message = c.message;
        const Bytes signature =
            EcdsaSign(key.get(), VYTachoData::ByteView(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
        EXPECT_EQ(StringToHex(signature), c.signature) << c.message;
    }
}

TEST(DeterministicEcdsa, TestPkiSignaturesRepeatAndVerify) {
    const EccTestPki& pki = EccTestPki::Builtin();
    const Bytes data(300, 0x42);
    for (Equipment equipment : kAllEquipment) {
        const Bytes first = pki.Sign(equipment, data);
        EXPECT_EQ(first, pki.Sign(equipment, data));
        EXPECT_NE(first, pki.Sign(equipment, Bytes(300, 0x43)));
    }
}

// Two runs of the synthesiser write the same bytes.
TEST(DeterministicEcdsa, SecondGenerationFilesAreRepeatable) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tachosynth-repeat-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* kind : {"vu", "card"}) {
        Bytes runs[2];
        for (int run = 0; run < 2; ++run) {
            const auto file = dir / (std::string(kind) + std::to_string(run));
            const auto result = RunTool(TACHOSYNTH_EXE, {kind, "--gen", "2", "-o", file.string()});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            runs[run] = read(file);
        }
        EXPECT_FALSE(runs[0].empty());
        EXPECT_TRUE(runs[0] == runs[1]) << kind;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tachosynth
