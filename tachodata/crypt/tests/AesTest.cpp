/*
 * Checks the AES-192-CBC helpers of modCrypt: AESEncrypt output decrypts back for both key and IV
 * pairs at sizes around the 16-byte block, its first block agrees with a published test vector,
 * and bad ciphertext, keys or IVs raise kInvalidProcedureCall. AESEncrypt appends the IV text to
 * its output, so the tests strip those 16 bytes with WithoutIv before decrypting, as writers do.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "crypt/modCrypt.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt {
namespace {

Bytes Pattern(std::size_t size) {
    Bytes data(size);
    // Fills with 7, 8, 9, …; the uint8_t values wrap after 255, so Pattern(3) is 07 08 09 and
    // Pattern(1000) repeats.
    std::iota(data.begin(), data.end(), std::uint8_t{7});
    return data;
}

// Requires at least 16 bytes, which AESEncrypt output always has because the IV is appended.
ByteView WithoutIv(const Bytes& encrypted) { return ByteView(encrypted).first(encrypted.size() - 16); }

// Returns the number of the TachoError that call raises, or 0 when it returns normally; other
// exception types escape and fail the test.
std::int32_t ErrorOf(auto&& call) {
    try {
        call();
    } catch (const TachoError& e) {
        return e.Number();
    }
    return 0;
}

class CryptAesRoundTrip : public testing::TestWithParam<std::size_t> {};

TEST_P(CryptAesRoundTrip, DecryptsWhatWasEncrypted) {
    const Bytes data = Pattern(GetParam());
    // Indices 1 and 3 are the container and information-record keys, and keyIndex + 1 picks the
    // matching IV, 2 or 4.
    for (int keyIndex : {1, 3}) {
        const std::string key = GetKey(keyIndex), iv = GetKey(keyIndex + 1);
        const Bytes encrypted = AESEncrypt(data, key, iv);
        // PKCS #7 always adds 1..16 bytes; then the IV follows.
        ASSERT_EQ(encrypted.size(), (data.size() / 16 + 1) * 16 + 16);
        EXPECT_EQ(std::string(encrypted.end() - 16, encrypted.end()), iv);
        EXPECT_EQ(AESDecrypt(WithoutIv(encrypted), key, iv), data);
    }
}

// Example for 17 bytes: (17 / 16 + 1) * 16 + 16 = 48; 0 bytes gives a whole padding block plus IV,
// 32.
INSTANTIATE_TEST_SUITE_P(Sizes, CryptAesRoundTrip, testing::Values(0, 1, 15, 16, 17, 1000));

// NIST SP 800-38A, F.2.3 CBC-AES192.Encrypt, first block: other AES-192-CBC
// implementations must read what we write.
TEST(CryptAes, MatchesStandardAes192Cbc) {
    const Bytes key = modConvert::HexToString("8E73B0F7DA0E6452C810F32B809079E562F8EAD2522C6B7B");
    const Bytes iv = modConvert::HexToString("000102030405060708090A0B0C0D0E0F");
    const Bytes plain = modConvert::HexToString("6BC1BEE22E409F96E93D7E117393172A");
    // AESEncrypt takes key and IV as text, so the raw bytes are copied into strings unchanged.
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    const Bytes encrypted = AESEncrypt(plain, text(key), text(iv));
    // Only the first block is compared; what follows is the padding block and the appended IV.
    EXPECT_EQ(modConvert::StringToHex(ByteView(encrypted).first(16)), "4F021DB243BC633D7178183A9FA071E8");
}

TEST(CryptAes, BadInputRaisesError5) {
    const std::string key = GetKey(1), iv = GetKey(2);
    const Bytes encrypted = AESEncrypt(Pattern(100), key, iv);
    const ByteView cipher = WithoutIv(encrypted);
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"wrong key", [&] { AESDecrypt(cipher, GetKey(3), iv); }},
        {"cut ciphertext", [&] { AESDecrypt(cipher.first(cipher.size() - 1), key, iv); }},
        {"one block missing", [&] { AESDecrypt(cipher.first(cipher.size() - 16), key, iv); }},
        {"empty ciphertext", [&] { AESDecrypt({}, key, iv); }},
        {"short key", [&] { AESDecrypt(cipher, key.substr(1), iv); }},
        {"long IV", [&] { AESEncrypt(cipher, key, iv + "x"); }},
        {"empty key", [&] { AESEncrypt(cipher, "", iv); }},
    };
    // The cases cover a wrong key, a length that is not a multiple of 16, a dropped last block,
    // empty input, a 23-character key, and, on AESEncrypt, a 17-character IV and an empty key.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), kInvalidProcedureCall) << c.what;
}

}  // namespace
}  // namespace VYTachoData::modCrypt
