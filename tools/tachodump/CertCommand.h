#pragma once
#include <string>
#include <vector>

namespace tachodump {

// tachodump cert FILE [ISSUER]: decodes a certificate of either generation
// (194-byte first-generation certificate, or a second-generation
// card-verifiable certificate) and explains its verification: against
// ISSUER when given (a member-state certificate of the same generation),
// else against the root of its authority reference. Ends with "root: european|test|none" and "holder reference: ...".
// Exit code 0 when it verifies up to a root, 1 when not, 2 when a file cannot
// be read or is no certificate.
int RunCert(const std::vector<std::string>& args);

}  // namespace tachodump
