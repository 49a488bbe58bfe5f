/*
 * Implements the cert subcommand. RunCert reads at most kReadLimit bytes of the file, chooses the
 * generation from its first two bytes, and hands off to RunGen1 or RunGen2. Each of these prints
 * the decoded fields and every verification step to stdout, and checks either under the root keys
 * or under an issuer certificate that is first checked under those roots itself. Each ends with
 * the root reached and the holder reference. Problems with a file are thrown as Unusable and
 * caught only in RunCert, which prints them to stderr and returns 2. Otherwise the exit code is 0
 * when a root was reached and 1 when not.
 */
#include "CertCommand.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "CertificateFields.h"
#include "crypt/EccCertificate.h"
#include "crypt/Gen2Chain.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace tachodump {
namespace {

namespace modCrypt = VYTachoData::modCrypt;
using VYTachoData::Bytes;
using VYTachoData::ByteView;
using VYTachoData::EccCertificate;
using VYTachoData::Gen2Root;
using VYTachoData::modConvert::StringToHex;

// Number of bytes shown for a key or reference: the first 8 of a key record, or the last 8 of a
// first-generation certificate as its authority reference.
constexpr std::size_t kReferenceSize = 8;
// Larger files are no certificate of either generation; reading stops there.
constexpr std::size_t kReadLimit = EccCertificate::kMaxSize + 1;

// A file that cannot be used; the message goes to stderr with exit code 2.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char* Ok(bool ok) { return ok ? "ok" : "failed"; }

// The buffer starts at kReadLimit bytes and is cut to gcount. For example, a 194-byte file hits
// end of file, is accepted, and returns 194 bytes. A file that cannot be opened leaves the stream
// failed without eof and is thrown as Unusable.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(kReadLimit);
    if (in) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in && !in.eof()) throw Unusable(path + ": cannot be read");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Only files starting with 7Fh 21h go the second-generation way. Every other file goes to first
// generation, including files shorter than two bytes, where the size check then refuses them.
bool IsGen2(ByteView bytes) { return bytes.size() >= 2 && bytes[0] == 0x7F && bytes[1] == 0x21; }

// ---- first generation ----

// Prints the checks of one key; returns the holder's key record when the certificate verifies.
std::optional<Bytes> Explain(const std::string& keyName, ByteView key, ByteView certificate) {
    // The key is named by its first kReferenceSize bytes.
    std::cout << keyName << " " << StringToHex(key.first(kReferenceSize)) << ":\n";
    const auto check = modCrypt::CheckCertificate(key, certificate);
    if (!check) {
        std::cout << "  key record unusable\n";
        return std::nullopt;
    }
    // Hash and authority checks are reported only when both recovery markers are right; otherwise
    // they print "not checked".
    std::cout << "  recovery header 6A: " << Ok(check->header) << "\n"
              << "  recovery trailer BC: " << Ok(check->trailer) << "\n"
              << "  hash: " << (check->header && check->trailer ? Ok(check->hash) : "not checked") << "\n"
              << "  authority reference as signed: "
              << (check->header && check->trailer ? Ok(check->authority) : "not checked") << "\n";
    // Only a fully verified certificate yields a key. The holder key record is copied into owned
    // Bytes before check goes out of scope.
    if (!check->Verified()) return std::nullopt;
    const auto record = check->HolderKeyRecord();
    return Bytes(record.begin(), record.end());
}

// An empty holderKey with root None means nothing verified.
struct Gen1Result {
    std::optional<Bytes> holderKey;
    Gen2Root root = Gen2Root::None;
};

// Checks certificate under the European root key, then the test root key.
Gen1Result Gen1UnderRoots(ByteView certificate) {
    // The European root is tried first. The test root is tried only when that fails and a test
    // root key is set, and the first key that verifies decides the root.
    if (auto key = Explain("european root key", modCrypt::EuropeanRootKey(), certificate))
        return {std::move(key), Gen2Root::European};
    if (auto testRoot = modCrypt::TestRootKey()) {
        if (auto key = Explain("test root key", *testRoot, certificate)) return {std::move(key), Gen2Root::Test};
    } else {
        std::cout << "test root key: not set\n";
    }
    return {};
}

void CheckGen1Size(const std::string& path, ByteView bytes) {
    // For example, 200 bytes gives "more than 194 bytes; a certificate has 194", while 100 bytes
    // gives "100 bytes; a certificate has 194".
    if (bytes.size() != modCrypt::kCertificateSize)
        throw Unusable(path + ": " +
                       (bytes.size() > modCrypt::kCertificateSize ? "more than 194" : std::to_string(bytes.size())) +
                       " bytes; a certificate has 194");
}

int RunGen1(const std::string& path, const Bytes& certificate, const std::optional<std::string>& issuerPath) {
    CheckGen1Size(path, certificate);
    std::cout << "length: 194 bytes, ok\n"
              << "authority reference: " << StringToHex(ByteView(certificate).last(kReferenceSize)) << "\n";
    Gen1Result result;
    // Without ISSUER the certificate itself is checked under the roots. With ISSUER the result
    // takes the issuer's root only when both the issuer and the certificate verify.
    if (!issuerPath) {
        result = Gen1UnderRoots(certificate);
    } else {
        // The issuer's key is recovered from its certificate under a root.
        const Bytes issuer = ReadFile(*issuerPath);
        // The issuer must also be a 194-byte certificate; otherwise Unusable ends the run with 2.
        CheckGen1Size(*issuerPath, issuer);
        std::cout << "issuer " << *issuerPath << ":\n";
        const auto above = Gen1UnderRoots(issuer);
        if (!above.holderKey) {
            std::cout << "issuer key: not recovered\n";
        } else if (auto key = Explain("issuer key", *above.holderKey, certificate)) {
            result = {std::move(key), above.root};
        }
    }
    std::cout << "root: " << VYTachoData::RootName(result.root) << "\n"
              << "holder reference: "
              << (result.holderKey ? StringToHex(ByteView(*result.holderKey).first(kReferenceSize)) : "unknown")
              << "\n";
    // Exit 0 only when a root was reached through every step.
    return result.root != Gen2Root::None ? 0 : 1;
}

// ---- second generation ----

EccCertificate ParseGen2(const std::string& path, ByteView bytes) {
    // A parse failure becomes Unusable with the path in front, so a malformed file ends with exit
    // code 2 instead of 1.
    try {
        return EccCertificate::Parse(bytes);
    } catch (const VYTachoData::TachoError& e) {
        throw Unusable(path + ": " + e.what());
    }
}

// True only for equal lengths and equal bytes.
bool Same(ByteView a, ByteView b) { return std::ranges::equal(a, b); }

void PrintGen2(const EccCertificate& c) {
    // A one-byte array so that StringToHex, which takes a byte range, can print the single profile
    // identifier.
    const std::uint8_t profile[] = {c.ProfileIdentifier()};
    std::cout << "length: " << c.Encoded().size() << " bytes, ok\n"
              << "generation: 2\n"
              << "profile identifier: " << StringToHex(profile) << "\n"
              << "authority reference: " << StringToHex(c.AuthorityReference()) << "\n"
              << "holder authorisation: " << StringToHex(c.HolderAuthorisation()) << " ("
              << VYTachoData::EccCertificate::EquipmentText(c.Equipment()) << ")\n"
              << "public key: "
              << (c.CurveName().empty() ? "unknown curve " + StringToHex(c.DomainParameters())
                                        : std::string(c.CurveName()))
              << (c.PublicKey() ? "" : ", unusable") << "\n"
              << "public point: " << StringToHex(c.PublicPoint()) << "\n"
              << "effective date: " << CertificateDate(c.EffectiveDate()) << "\n"
              << "expiration date: " << CertificateDate(c.ExpirationDate()) << "\n"
              << "signature: " << c.Signature().size() << " bytes\n";
}

// Prints the check of certificate under issuer's key.
bool ExplainGen2(const std::string& issuerName, const EccCertificate& issuer, const EccCertificate& certificate) {
    // The reference line is printed even when the issuer key turns out to be unusable.
    std::cout << issuerName << " " << StringToHex(issuer.HolderReference()) << ":\n";
    const bool reference = Same(issuer.HolderReference(), certificate.AuthorityReference());
    std::cout << "  authority reference matches: " << Ok(reference) << "\n";
    if (!issuer.PublicKey()) {
        std::cout << "  issuer key: unusable\n";
        return false;
    }
    // The signature is checked only when the references match, so a mismatch prints "not checked"
    // and returns false.
    const bool verified = reference && VYTachoData::VerifyCertificateUnder(issuer, certificate);
    std::cout << "  signature: " << (reference ? Ok(verified) : "not checked") << "\n";
    return verified;
}

// Checks certificate under the root its authority reference names.
Gen2Root Gen2UnderRoots(const EccCertificate& certificate) {
    const auto& european = VYTachoData::EuropeanGen2Root();
    // The root is chosen by its holder reference matching the authority reference. Once the
    // European root matches, its verdict is final and the test root is not tried.
    if (Same(european.HolderReference(), certificate.AuthorityReference()))
        return ExplainGen2("european root", european, certificate) ? Gen2Root::European : Gen2Root::None;
    const auto test = VYTachoData::TestGen2Root();
    if (!test)
        std::cout << "test root certificate: not set\n";
    else if (Same(test->HolderReference(), certificate.AuthorityReference()))
        return ExplainGen2("test root", *test, certificate) ? Gen2Root::Test : Gen2Root::None;
    // Reached when no root's reference matches, including when no test root is set.
    std::cout << "authority reference " << StringToHex(certificate.AuthorityReference())
              << ": no root; give the issuer's certificate as ISSUER\n";
    return Gen2Root::None;
}

int RunGen2(const std::string& path, const Bytes& bytes, const std::optional<std::string>& issuerPath) {
    const auto certificate = ParseGen2(path, bytes);
    PrintGen2(certificate);
    Gen2Root root = Gen2Root::None;
    if (!issuerPath) {
        root = Gen2UnderRoots(certificate);
    } else {
        const Bytes issuerBytes = ReadFile(*issuerPath);
        // An issuer of the other generation is refused with exit code 2 before any check.
        if (!IsGen2(issuerBytes)) throw Unusable(*issuerPath + ": no second-generation certificate");
        const auto issuer = ParseGen2(*issuerPath, issuerBytes);
        std::cout << "issuer " << *issuerPath << " (" << VYTachoData::EccCertificate::EquipmentText(issuer.Equipment())
                  << "), authority reference " << StringToHex(issuer.AuthorityReference()) << ":\n";
        // The issuer's own root is established first and printed before the role and signature
        // lines.
        const Gen2Root issuerRoot = Gen2UnderRoots(issuer);
        // Only the roots and the member states certify keys.
        using Type = EccCertificate::HolderEquipment;
        // Authority needs the tachograph application and an equipment type of MemberState or
        // EuropeanRoot; a card or unit issuer fails here.
        const bool authority = issuer.TachographApplication() &&
                               (issuer.Equipment() == static_cast<std::uint8_t>(Type::MemberState) ||
                                issuer.Equipment() == static_cast<std::uint8_t>(Type::EuropeanRoot));
        std::cout << "issuer role: "
                  << (authority ? std::string("ok")
                                : "failed, a " + EccCertificate::EquipmentText(issuer.Equipment()) +
                                      " certifies no keys")
                  << "\n";
        // ExplainGen2 comes first in the condition, so its lines are printed even when the role
        // check failed. The root is taken over only when the signature verifies and the role is
        // ok.
        if (ExplainGen2("issuer", issuer, certificate) && authority) root = issuerRoot;
    }
    std::cout << "root: " << VYTachoData::RootName(root) << "\n"
              << "holder reference: " << StringToHex(certificate.HolderReference()) << "\n";
    return root != Gen2Root::None ? 0 : 1;
}

}  // namespace

int RunCert(const std::vector<std::string>& args) {
    // Zero or more than two arguments print the usage and give 2.
    if (args.empty() || args.size() > 2) {
        std::cerr << "usage: tachodump cert FILE [ISSUER]\n";
        return 2;
    }
    try {
        const Bytes bytes = ReadFile(args[0]);
        const auto issuer = args.size() == 2 ? std::optional<std::string>(args[1]) : std::nullopt;
        // The issuer path, when present, is read only later inside RunGen1 or RunGen2, so its read
        // errors also reach this catch.
        return IsGen2(bytes) ? RunGen2(args[0], bytes, issuer) : RunGen1(args[0], bytes, issuer);
    } catch (const Unusable& e) {
        std::cerr << "tachodump cert: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace tachodump
