#include "CertCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace tachodump {
namespace {

namespace modCrypt = VYTachoData::modCrypt;
using VYTachoData::Bytes;
using VYTachoData::ByteView;
using VYTachoData::modConvert::StringToHex;

constexpr std::size_t kReferenceSize = 8;

const char* Ok(bool ok) { return ok ? "ok" : "failed"; }

// Prints the checks of one root; returns the holder reference when the certificate verifies.
std::optional<Bytes> Explain(const char* rootName, ByteView root, ByteView certificate) {
    std::cout << rootName << " root key " << StringToHex(root.first(kReferenceSize)) << ":\n";
    const auto check = modCrypt::CheckCertificate(root, certificate);
    if (!check) {
        std::cout << "  key record unusable\n";
        return std::nullopt;
    }
    std::cout << "  recovery header 6A: " << Ok(check->header) << "\n"
              << "  recovery trailer BC: " << Ok(check->trailer) << "\n"
              << "  hash: " << (check->header && check->trailer ? Ok(check->hash) : "not checked") << "\n"
              << "  authority reference as signed: "
              << (check->header && check->trailer ? Ok(check->authority) : "not checked") << "\n";
    if (!check->Verified()) return std::nullopt;
    const auto holder = check->HolderKeyRecord().first(kReferenceSize);
    return Bytes(holder.begin(), holder.end());
}

}  // namespace

int RunCert(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: tachodump cert FILE\n";
        return 2;
    }
    const std::string& path = args.front();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "tachodump cert: " << path << ": cannot be read\n";
        return 2;
    }
    // One byte more than a certificate is enough to tell that a file is too long.
    Bytes certificate(modCrypt::kCertificateSize + 1);
    in.read(reinterpret_cast<char*>(certificate.data()), static_cast<std::streamsize>(certificate.size()));
    if (in.bad()) {
        std::cerr << "tachodump cert: " << path << ": cannot be read\n";
        return 2;
    }
    certificate.resize(static_cast<std::size_t>(in.gcount()));
    if (certificate.size() != modCrypt::kCertificateSize) {
        std::cerr << "tachodump cert: " << path << ": "
                  << (certificate.size() > modCrypt::kCertificateSize ? "more than 194"
                                                                      : std::to_string(certificate.size()))
                  << " bytes; a certificate has 194\n";
        return 2;
    }

    std::cout << "length: 194 bytes, ok\n"
              << "authority reference: "
              << StringToHex(ByteView(certificate).last(kReferenceSize)) << "\n";
    auto holder = Explain("european", modCrypt::EuropeanRootKey(), certificate);
    if (!holder) {
        if (auto testRoot = modCrypt::TestRootKey())
            holder = Explain("test", *testRoot, certificate);
        else
            std::cout << "test root key: not set\n";
    }

    const auto root = modCrypt::TestCertificate(StringToHex(certificate));
    std::cout << "root: " << (root == -1 ? "european" : root == 1 ? "test" : "none") << "\n"
              << "holder reference: " << (holder ? StringToHex(*holder) : "unknown") << "\n";
    return root != 0 ? 0 : 1;
}

}  // namespace tachodump
