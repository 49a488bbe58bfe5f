#include <iostream>

#include "Commands.h"
#include "TestPki.h"
#include "TestPkiEcc.h"

namespace tachosynth {
namespace {

std::string OutputDir(CommandLine& args) {
    auto dir = args.Take("-o");
    if (!dir) throw std::invalid_argument("-o DIR is required");
    return *dir;
}

// Both generations' test PKI. The RSA root key record goes last so that
// scripts can take the last line; the ECC root certificate comes before it
// as TestRootCertificate=HEX.
int Write(const TestPki& pki, const std::string& dir) {
    pki.Save(dir);
    const auto& ecc = EccTestPki::Builtin();
    ecc.Save(dir);
    std::cout << "wrote the test PKI to " << dir << "\n"
              << "TestRootCertificate=" << ecc.RootCertificateHex() << "\n"
              << pki.RootKeyRecordHex() << "\n";
    return 0;
}

}  // namespace

int RunPki(CommandLine& args) {
    const std::string dir = OutputDir(args);
    auto keys = args.Take("--keys");
    args.RequireAllTaken();
    return Write(keys ? TestPki::Load(*keys) : TestPki::Builtin(), dir);
}

int RunKeys(CommandLine& args) {
    const std::string dir = OutputDir(args);
    args.RequireAllTaken();
    return Write(TestPki::Generate(), dir);
}

}  // namespace tachosynth
