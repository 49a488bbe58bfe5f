/*
 * Tests modCrypt's signature checks for data signed by the TestPki keys, where the signature and
 * certificates travel as hex text. CheckSignature takes a signature, a member-state certificate
 * and an equipment certificate, and finds its root through the test-root setting. TestSignature
 * takes an explicit root key record and an ordered certificate list. CheckSignatureSteps takes raw
 * bytes and an expectation, and reports the failing step, its reason and a validity note. Signed
 * bundles one signed block with its proof, so each test can corrupt a single field and call Check.
 */
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <functional>
#include <numeric>
#include <thread>

#include "TestRegistry.h"
#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt {
namespace {

using modConvert::StringToHex;
using tachosynth::Equipment;
using tachosynth::ScopedTestRegistry;
using tachosynth::TestPki;

// Signed data with the certificates that prove it, as the decoders hold them.
struct Signed {
    Bytes data, signature, memberState, equipment;

    static Signed By(const TestPki& pki, Equipment who, std::size_t size = 1024) {
        Bytes data(size);
        // Data bytes run 3, 4, 5 and so on, wrapping at 256; size 0 gives empty data, which must
        // still verify.
        std::iota(data.begin(), data.end(), std::uint8_t{3});
        return {data, pki.Sign(who, data), pki.MemberStateCertificate(), pki.EquipmentCertificate(who)};
    }
    bool Check() const {
        return CheckSignature(data, StringToHex(signature), StringToHex(memberState), StringToHex(equipment));
    }
};

class CryptSignature : public testing::Test {
protected:
    TestPki pki_ = TestPki::Builtin();
    // pki_ is declared before registry_, so it is built first and the registry can take its root;
    // swapping the declarations would hand the registry an unbuilt object.
    ScopedTestRegistry registry_{pki_};
};

TEST_F(CryptSignature, EveryEquipmentKeySignsVerifiably) {
    for (Equipment who : tachosynth::kAllEquipment)
        EXPECT_TRUE(Signed::By(pki_, who).Check()) << TestPki::FileStem(who);
    EXPECT_TRUE(Signed::By(pki_, Equipment::Vu, 0).Check());
}

TEST_F(CryptSignature, OneFlippedBitAnywhereFails) {
    const struct {
        const char* part;
        // Pointer to the Signed member to corrupt, so one loop covers the data, the signature and
        // both certificates.
        Bytes Signed::*field;
        std::size_t at;
    } cases[] = {
        {"data first", &Signed::data, 0},      {"data last", &Signed::data, 1023},
        {"signature", &Signed::signature, 0},  {"signature", &Signed::signature, 127},
        {"member state Sr", &Signed::memberState, 5},
        {"member state Cn'", &Signed::memberState, 170},
        {"member state CAR", &Signed::memberState, 190},
        {"equipment Sr", &Signed::equipment, 100},
        {"equipment Cn'", &Signed::equipment, 130},
        {"equipment CAR", &Signed::equipment, 193},
    };
    for (const auto& c : cases) {
        // A fresh Signed in each round keeps earlier flips out, and XOR with 0x10 changes exactly
        // one bit.
        Signed s = Signed::By(pki_, Equipment::DriverCard);
        (s.*c.field).at(c.at) ^= 0x10;
        EXPECT_FALSE(s.Check()) << c.part << " at " << c.at;
    }
}

TEST_F(CryptSignature, NeedsTheTestRootSetting) {
    const Signed s = Signed::By(pki_, Equipment::Vu);
    // CheckSignature finds its root only through this setting, so removing it fails even a good
    // signature.
    registry_.Store().DeleteValue(kSettingsKey, kTestRootKeySetting);
    EXPECT_FALSE(s.Check());
}

TEST_F(CryptSignature, CertificatesMustComeInChainOrder) {
    const Signed s = Signed::By(pki_, Equipment::Vu);
    const std::string root = pki_.RootKeyRecordHex(), sig = StringToHex(s.signature);
    const std::string ms = StringToHex(s.memberState), vu = StringToHex(s.equipment);
    // Certificates go member state first, then equipment; the reversed order, a missing
    // certificate, or the built-in root GetKeyEC(0) must all fail.
    EXPECT_TRUE(TestSignature(s.data, sig, root, {ms, vu}));
    EXPECT_FALSE(TestSignature(s.data, sig, root, {vu, ms}));
    EXPECT_FALSE(TestSignature(s.data, sig, root, {ms}));
    EXPECT_FALSE(TestSignature(s.data, sig, *GetKeyEC(0), {ms, vu}));
    // With no certificates the root key itself must have signed.
    EXPECT_TRUE(TestSignature(s.data, sig, StringToHex(pki_.EquipmentKeyRecord(Equipment::Vu)), {}));
    // Another card's certificate does not carry the signing key.
    EXPECT_FALSE(TestSignature(s.data, sig, root, {ms, StringToHex(pki_.EquipmentCertificate(Equipment::DriverCard))}));
}

// A PKCS #1 v1.5 SHA-1 block over data, with one byte replaced.
Bytes Block(ByteView data, std::size_t at, std::uint8_t value) {
    // A 128-byte block: 00 01, then 0xFF padding through offset 91, the 16 info bytes at 92 to
    // 107, and the 20-byte SHA-1 digest at 108 to 127; the last step replaces one byte.
    Bytes block(128, 0xFF);
    block[0] = 0x00;
    block[1] = 0x01;
    const Bytes info = modConvert::HexToString("003021300906052B0E03021A05000414");
    std::copy(info.begin(), info.end(), block.begin() + 92);
    SHA1(data.data(), data.size(), block.data() + 108);
    block[at] = value;
    return block;
}

// A signature verifies only under a certificate of the role expected: a VU
// download signed with a card's key and certificate is no VU download.
TEST_F(CryptSignature, TheSignerMustHoldTheRoleExpected) {
    using Signer = SignatureExpectation::Signer;
    struct Case {
        const char* name;
        Equipment signer;
        SignatureExpectation expected;
        SignatureStep failed;
        const char* reason;
    };
    // The second expectation field narrows the card type, and value 1 turns a workshop card away;
    // a default-constructed expectation accepts any signer.
    const Case cases[] = {
        {"VU as VU", Equipment::Vu, {Signer::Vu, 0, {}}, SignatureStep::None, ""},
        {"driver card as VU", Equipment::DriverCard, {Signer::Vu, 0, {}}, SignatureStep::EquipmentCertificate,
         "VU certificate: holder is a driver card, not a vehicle unit"},
        {"VU as card", Equipment::Vu, {Signer::Card, 0, {}}, SignatureStep::EquipmentCertificate,
         "card certificate: holder is a vehicle unit, not a tachograph card"},
        {"company card as card", Equipment::CompanyCard, {Signer::Card, 0, {}}, SignatureStep::None, ""},
        {"workshop card as driver card", Equipment::WorkshopCard, {Signer::Card, 1, {}},
         SignatureStep::EquipmentCertificate, "card certificate: holder is a workshop card, not this card's type"},
        {"anyone", Equipment::ControlCard, {}, SignatureStep::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Signed s = Signed::By(pki_, c.signer);
        const auto check = CheckSignatureSteps(s.data, s.signature, s.memberState, s.equipment, c.expected);
        EXPECT_EQ(check.valid, c.failed == SignatureStep::None);
        EXPECT_EQ(check.failed, c.failed);
        EXPECT_EQ(check.reason, c.reason);
    }
    // An equipment certificate in the member state's place is refused as such.
    const Signed s = Signed::By(pki_, Equipment::Vu);
    // The VU certificate is passed in the member state's place as well, so the failure lands on
    // the member-state step.
    const auto check = CheckSignatureSteps(s.data, s.signature, s.equipment, s.equipment, {Signer::Vu, 0, {}});
    EXPECT_FALSE(check.valid);
    EXPECT_EQ(check.failed, SignatureStep::MemberStateCertificate);
}

// End of validity is judged at the time the data was signed, not today.
TEST_F(CryptSignature, CertificatesThatEndedBeforeTheDownloadAreNoted) {
    using Signer = SignatureExpectation::Signer;
    const Signed s = Signed::By(pki_, Equipment::Vu);
    constexpr std::uint32_t k2030 = 1893456000, k2041 = 2240611200;  // the test certificates end 2040-01-01
    // The third expectation field is the signing time; a signature made after the certificate's
    // end stays valid and only gets a note.
    const auto before = CheckSignatureSteps(s.data, s.signature, s.memberState, s.equipment, {Signer::Vu, 0, k2030});
    EXPECT_TRUE(before.valid);
    EXPECT_EQ(before.note, "");
    const auto after = CheckSignatureSteps(s.data, s.signature, s.memberState, s.equipment, {Signer::Vu, 0, k2041});
    EXPECT_TRUE(after.valid);
    EXPECT_EQ(after.note, "member-state certificate expired 2040-01-01, signed 2041-01-01");
}

TEST_F(CryptSignature, WholePaddingIsChecked) {
    const Signed s = Signed::By(pki_, Equipment::Vu);
    auto verifies = [&](const Bytes& block) {
        // RawSign signs a block exactly as given, so any padding layout can be tried against the
        // real check.
        return CheckSignature(s.data, StringToHex(pki_.RawSign(Equipment::Vu, block)), StringToHex(s.memberState),
                              StringToHex(s.equipment));
    };
    EXPECT_TRUE(verifies(Block(s.data, 0, 0x00)));  // the unaltered block
    // The positions cover the block type byte, the start, middle and end of the padding run, the
    // info bytes, and the first and last digest bytes; 0x7E is the correct value at none of them.
    for (std::size_t at : {1u, 2u, 3u, 47u, 90u, 91u, 92u, 93u, 107u, 108u, 127u})
        EXPECT_FALSE(verifies(Block(s.data, at, 0x7E))) << at;
}

TEST_F(CryptSignature, MalformedTextIsFalseNotAnError) {
    const Signed s = Signed::By(pki_, Equipment::WorkshopCard);
    const std::string sig = StringToHex(s.signature), ms = StringToHex(s.memberState), eq = StringToHex(s.equipment);
    // Each case breaks one input: a short, long, non-hex or over-modulus signature, a cut or
    // odd-length certificate, non-hex bytes, or empty certificates; each must give false, not
    // throw.
    const std::vector<std::array<std::string, 3>> cases = {
        {"", ms, eq},
        {sig.substr(2), ms, eq},
        {sig + "00", ms, eq},
        {std::string(256, 'q'), ms, eq},
        {std::string(256, 'F'), ms, eq},  // above the modulus
        {sig, ms.substr(0, 386), eq},
        {sig, ms, eq + "0"},
        {sig, std::string(388, '\x80'), eq},
        {sig, "", ""},
    };
    for (const auto& [signature, memberState, equipment] : cases) {
        EXPECT_FALSE(CheckSignature(s.data, signature, memberState, equipment));
        EXPECT_FALSE(TestSignature(s.data, signature, pki_.RootKeyRecordHex(), {memberState, equipment}));
    }
    // A root key record of a single byte is refused too.
    EXPECT_FALSE(TestSignature(s.data, sig, "00", {ms, eq}));
}

// Decoders may check blocks on several threads at once.
TEST_F(CryptSignature, ChecksRunConcurrently) {
    const Signed s = Signed::By(pki_, Equipment::CompanyCard);
    std::vector<std::thread> threads;
    std::atomic<int> verified{0};
    // Four threads each check five times, so all 20 checks must succeed.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) verified += s.Check() ? 1 : 0;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(verified, 20);
}

}  // namespace
}  // namespace VYTachoData::modCrypt
