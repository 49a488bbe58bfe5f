#pragma once
// Settings for tests: the test PKI's roots as the test roots of both generations.
#include <filesystem>
#include <optional>
#include <string>

#include "TestPki.h"
#include "platform/registry/RegistryStore.h"

namespace tachosynth {

// Sets TestRootKey to the root key record of pki and TestRootCertificate to
// the root certificate of the ECC test PKI; throws std::runtime_error
// when the store cannot be written.
void InstallTestRoot(const TestPki& pki, corvane::platform::RegistryStore& store);

// Points CORVANE_REGISTRY at a settings file of its own in a fresh temporary
// folder, with the test root installed, for the life of the object; then
// restores the previous environment and removes the folder. Child processes
// started meanwhile inherit the setting.
class ScopedTestRegistry {
public:
    explicit ScopedTestRegistry(const TestPki& pki = TestPki::Builtin());
    ~ScopedTestRegistry();
    ScopedTestRegistry(const ScopedTestRegistry&) = delete;
    ScopedTestRegistry& operator=(const ScopedTestRegistry&) = delete;

    const std::filesystem::path& Path() const { return file_; }
    corvane::platform::RegistryStore Store() const { return corvane::platform::RegistryStore(file_); }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::optional<std::string> previous_;
};

}  // namespace tachosynth
