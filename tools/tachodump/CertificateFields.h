#pragma once
// A second-generation certificate's decoded header fields, written next to
// its raw bytes by every dump that carries certificates.
#include <cstdint>
#include <string>

#include "TreeWriter.h"
#include "values/Bytes.h"

namespace tachodump {

// "2024-01-31 12:00:00 UTC" for a TimeReal.
std::string CertificateDate(std::uint32_t timeReal);

// CertificateAuthorityReference, CertificateHolderReference, EquipmentType,
// Curve, EffectiveDate and ExpirationDate into the current object; bytes that
// do not parse as a certificate give "CertificateError" instead, and an EF
// of only 00h or FFh gives "Certificate": "absent".
void PutCertificateFields(TreeWriter& out, VYTachoData::ByteView bytes);

}  // namespace tachodump
