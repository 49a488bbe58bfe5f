#pragma once
// The roots of second-generation chains: the European root certificate
// compiled in from keys/ERCA-gen2-root-1.bin, and a test root certificate
// from the settings value TestRootCertificate (hexadecimal).
#include <memory>
#include <string_view>

#include "EccCertificate.h"
#include "values/Bytes.h"

namespace VYTachoData {

inline constexpr std::string_view kTestRootCertificateSetting = "TestRootCertificate";

// The embedded European root certificate (self-signed).
const EccCertificate& EuropeanGen2Root();
// The test root of the settings as they are now; null when unset, not
// hexadecimal, or no self-signed certificate. Parsed once per value.
std::shared_ptr<const EccCertificate> TestGen2Root();

}  // namespace VYTachoData
