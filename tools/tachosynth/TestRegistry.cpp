/*
 * Gives tests a settings store of their own. The constructor creates a private temporary folder,
 * points the registry environment variable at a file inside it, and writes the test roots there
 * through InstallTestRoot. The destructor puts the variable back as it was and deletes the folder
 * with all its contents.
 */
#include "TestRegistry.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "TestPkiEcc.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"

namespace tachosynth {
namespace {

constexpr const char* kRegistryVariable = "CORVANE_REGISTRY";

// mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; on
// success it holds the path of the newly created folder.
std::filesystem::path MakePrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-registry-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

void InstallTestRoot(const TestPki& pki, corvane::platform::RegistryStore& store) {
    using VYTachoData::modCrypt::kSettingsKey;
    using VYTachoData::modCrypt::kTestRootKeySetting;
    // The certificate write runs only when the key write succeeded. The certificate always comes
    // from the built-in ECC PKI, whatever pki is passed.
    if (store.SetString(kSettingsKey, kTestRootKeySetting, pki.RootKeyRecordHex()) != corvane::platform::RegWrite::Ok ||
        store.SetString(kSettingsKey, VYTachoData::kTestRootCertificateSetting,
                        EccTestPki::Builtin().RootCertificateHex()) != corvane::platform::RegWrite::Ok)
        throw std::runtime_error(store.Path().string() + ": cannot set the test roots");
}

// file_ can be built from folder_ because members are initialised in declaration order, and
// folder_ comes first.
ScopedTestRegistry::ScopedTestRegistry(const TestPki& pki)
    : folder_(MakePrivateFolder()), file_(folder_ / "registry.reg") {
    // Saved before setenv overwrites it, so the destructor can tell an unset variable from an
    // empty one.
    if (const char* value = std::getenv(kRegistryVariable)) previous_ = value;
    setenv(kRegistryVariable, file_.c_str(), 1);
    auto store = Store();
    InstallTestRoot(pki, store);
}

ScopedTestRegistry::~ScopedTestRegistry() {
    if (previous_)
        setenv(kRegistryVariable, previous_->c_str(), 1);
    else
        unsetenv(kRegistryVariable);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace tachosynth
