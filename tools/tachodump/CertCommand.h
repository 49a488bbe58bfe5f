#pragma once
#include <string>
#include <vector>

namespace tachodump {

// tachodump cert FILE: explains the verification of a 194-byte certificate.
// Exit code 0 when it verifies under a root key, 1 when not, 2 when the file
// cannot be read or is no certificate.
int RunCert(const std::vector<std::string>& args);

}  // namespace tachodump
