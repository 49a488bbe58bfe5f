/*
 * Checks the second-generation certificate parser on two real certificates read from the keys
 * directory: fields come out with the expected values, curve names and public keys, and the signed
 * body spans the right bytes. Malformed input is then driven through every truncation, single-byte
 * edits at known element offsets, and a trailing byte. Structural errors must raise a TachoError
 * numbered kInvalidFileFormat whose text names the element. An unrecognised curve or a point off
 * the curve still parses, but yields no public key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "crypt/EccCertificate.h"
#include "lookup/EquipmentType.h"  // both names in one file must not clash
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

using modConvert::StringToHex;

Bytes ReadKeyFile(const char* name) {
    // Reads the whole file; a missing file gives empty Bytes, which the size assertion or Parse
    // then rejects.
    std::ifstream in(std::string(CORVANE_KEYS_DIR "/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Real certificates: the European root (brainpoolP256r1) and a member state on NIST P-256.
Bytes EuropeanRoot() { return ReadKeyFile("ERCA-gen2-root-1.bin"); }
Bytes FinnishMemberState() { return ReadKeyFile("gen2-msca-fi-p256.bin"); }

TEST(EccCertificate, ParsesTheEuropeanRootFieldByField) {
    const Bytes bytes = EuropeanRoot();
    // The outer header 7F21 81C9 is 4 bytes and announces 0xC9 = 201 content bytes, so 205 in all.
    ASSERT_EQ(bytes.size(), 205u);
    const auto c = EccCertificate::Parse(bytes);
    EXPECT_EQ(c.ProfileIdentifier(), 0x00);
    EXPECT_EQ(StringToHex(c.AuthorityReference()), "FD45432001FFFF01");
    EXPECT_EQ(StringToHex(c.HolderReference()), "FD45432001FFFF01");
    EXPECT_EQ(StringToHex(c.HolderAuthorisation()), "FF534D5244540D");
    EXPECT_EQ(c.Equipment(), static_cast<std::uint8_t>(EccCertificate::HolderEquipment::EuropeanRoot));
    EXPECT_EQ(c.CurveName(), "brainpoolP256r1");
    EXPECT_EQ(c.PublicPoint().size(), 65u);
    EXPECT_EQ(c.PublicPoint()[0], 0x04);
    EXPECT_EQ(c.EffectiveDate(), 0x5B21B000u);
    EXPECT_EQ(c.ExpirationDate(), 0x9B8FAE80u);
    EXPECT_EQ(c.Signature().size(), 64u);
    // The body is the signed part: from 7F4E up to the signature element.
    EXPECT_EQ(c.Body().data(), c.Encoded().data() + 4);
    // Body starts after the 4-byte outer header; its own header 7F4E 8182 is 4 bytes plus 0x82 =
    // 130 content bytes, 134 in all.
    EXPECT_EQ(c.Body().size(), 4u + 0x82u);
    EXPECT_NE(c.PublicKey(), nullptr);
}

TEST(EccCertificate, ParsesAMemberStateOnNistP256) {
    const auto c = EccCertificate::Parse(FinnishMemberState());
    EXPECT_EQ(c.CurveName(), "prime256v1");
    EXPECT_EQ(c.Equipment(), static_cast<std::uint8_t>(EccCertificate::HolderEquipment::MemberState));
    EXPECT_EQ(StringToHex(c.AuthorityReference()), "FD45432001FFFF01");
    EXPECT_NE(c.PublicKey(), nullptr);
}

TEST(EccCertificate, EveryTruncationIsAClearError) {
    const Bytes bytes = EuropeanRoot();
    // Every prefix from empty to 204 bytes must throw with kInvalidFileFormat; none may parse.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        try {
            EccCertificate::Parse(ByteView(bytes).first(size));
            ADD_FAILURE() << "parsed";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat);
        }
    }
}

// One single-byte edit of the European root and the text its error must contain.
struct BadCase {
    const char* name;
    std::size_t at;       // byte to change
    std::uint8_t value;   // its new value
    const char* message;  // part of the error text
};

// Offsets in the European root: 7F21 81C9 | 7F4E 8182 | 5F29 01 00 | 42 08 ... at 12 |
// 5F4C 07 ... at 22 | 7F49 4E at 32 { 06 09 at 35, 86 41 at 46 } | 5F20 at 113 |
// 5F25 at 123 | 5F24 at 130 | 5F37 40 at 137.
const BadCase kBadCases[] = {
    {"outer tag", 1, 0x22, "certificate (tag 7F21) expected"},
    {"body tag", 5, 0x4F, "certificate body (tag 7F4E) expected"},
    {"profile tag", 8, 0x2A, "profile identifier (tag 5F29) expected"},
    {"profile size", 10, 0x02, "profile identifier has 2 bytes"},
    {"authority tag", 12, 0x43, "authority reference (tag 42) expected"},
    {"authority size", 13, 0x07, "authority reference has 7 bytes"},
    {"authorisation tag", 23, 0x4D, "holder authorisation (tag 5F4C) expected"},
    {"key tag", 33, 0x48, "public key (tag 7F49) expected"},
    {"domain tag", 35, 0x07, "domain parameters (tag 06) expected"},
    {"point overstated", 47, 0x50, "public point (tag 86) states 80 bytes"},
    {"point understated", 47, 0x30, "unexpected bytes"},
    {"holder tag", 114, 0x21, "holder reference (tag 5F20) expected"},
    {"effective tag", 124, 0x26, "effective date (tag 5F25) expected"},
    {"expiration tag", 131, 0x23, "expiration date (tag 5F24) expected"},
    {"signature tag", 138, 0x38, "signature (tag 5F37) expected"},
    {"signature overstated", 140, 0x41, "signature (tag 5F37) states 65 bytes"},
    {"body overstated", 7, 0xD0, "certificate body (tag 7F4E) states"},
    {"outer overstated", 3, 0xCA, "certificate (tag 7F21) states 202 bytes"},
    {"indefinite length", 2, 0x80, "unsupported length form 80"},
    {"three length bytes", 2, 0x83, "unsupported length form 83"},
    {"three-byte tag", 1, 0xA1, "tag longer than two bytes"},
};

TEST(EccCertificate, MalformedElementsAreNamed) {
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = EuropeanRoot();
        // Each case edits a fresh copy, so only one byte differs from the real certificate.
        bytes.at(c.at) = c.value;
        try {
            EccCertificate::Parse(bytes);
            ADD_FAILURE() << "parsed";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat);
            // The message is matched as a substring, so the texts that end early, such as
            // "states", allow any number after them.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(EccCertificate, TrailingBytesAreAnError) {
    Bytes bytes = EuropeanRoot();
    bytes.push_back(0x00);
    // One 00 after the 205-byte outer element is enough to be rejected.
    EXPECT_THROW(EccCertificate::Parse(bytes), TachoError);
}

TEST(EccCertificate, UnknownCurveOrPointOffTheCurveParsesWithoutAKey) {
    Bytes unknownCurve = EuropeanRoot();
    unknownCurve.at(45) = 0x7F;  // last byte of the brainpool identifier
    const auto a = EccCertificate::Parse(unknownCurve);
    // An unknown curve identifier yields an empty name and no key, rather than an error.
    EXPECT_EQ(a.CurveName(), "");
    EXPECT_EQ(a.PublicKey(), nullptr);

    Bytes offCurve = EuropeanRoot();
    offCurve.at(60) ^= 0x01;  // a byte of x
    const auto b = EccCertificate::Parse(offCurve);
    EXPECT_EQ(b.CurveName(), "brainpoolP256r1");
    // The curve is still recognised, but the point fails validation, so no key is made.
    EXPECT_EQ(b.PublicKey(), nullptr);
}

}  // namespace
}  // namespace VYTachoData
