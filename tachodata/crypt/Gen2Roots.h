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
// hexadecimal, or no self-signed certificate of a European root. Parsed once per value.
// Inside a process that called UseTestGen2Root, that certificate instead.
std::shared_ptr<const EccCertificate> TestGen2Root();

// From now on in this process TestGen2Root gives certificate, whatever the
// settings say; for tools that take the root from the command line. Throws
// TachoError kInvalidFileFormat when it is no self-signed European root
// certificate. Call it before any decoding starts.
void UseTestGen2Root(ByteView certificate);

}  // namespace VYTachoData
