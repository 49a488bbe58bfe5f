#include <iostream>

#include "Commands.h"
#include "TestPki.h"
#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "platform/registry/RegistryStore.h"

namespace tachosynth {
namespace {

std::string OutputDir(CommandLine& args) {
    auto dir = args.Take("-o");
    if (!dir) throw std::invalid_argument("-o DIR is required");
    return *dir;
}

// Both generations' test PKI. The RSA root key record goes last so that
// scripts can take the last line; the ECC root certificate comes before it
// as TestRootCertificate=HEX. With install, both roots also go into the
// user's settings (TestRootKey, TestRootCertificate).
int Write(const TestPki& pki, const std::string& dir, bool install) {
    pki.Save(dir);
    const auto& ecc = EccTestPki::Builtin();
    ecc.Save(dir);
    std::cout << "wrote the test PKI to " << dir << "\n";
    if (install) {
        auto store = corvane::platform::RegistryStore::Default();
        InstallTestRoot(pki, store);
        std::cout << "installed TestRootKey and TestRootCertificate in " << store.Path().string() << "\n";
    }
    std::cout << "TestRootCertificate=" << ecc.RootCertificateHex() << "\n" << pki.RootKeyRecordHex() << "\n";
    return 0;
}

}  // namespace

int RunPki(CommandLine& args) {
    const std::string dir = OutputDir(args);
    auto keys = args.Take("--keys");
    const bool install = args.TakeFlag("--install");
    args.RequireAllTaken();
    return Write(keys ? TestPki::Load(*keys) : TestPki::Builtin(), dir, install);
}

int RunKeys(CommandLine& args) {
    const std::string dir = OutputDir(args);
    const bool install = args.TakeFlag("--install");
    args.RequireAllTaken();
    return Write(TestPki::Generate(), dir, install);
}

}  // namespace tachosynth
