#pragma once
// Certificates already checked in this process, by their bytes and the key
// record of their issuer: a batch of files from one member state verifies
// its certificate once. Bounded; safe to use from several threads.
#include <memory>

#include "Primitives.h"
#include "modCrypt.h"

namespace VYTachoData::modCrypt::detail {

struct CheckedCertificate {
    CertificateCheck check;
    std::shared_ptr<const RsaPublicKey> holderKey;  // set when the check verified
};

// nullptr when the issuer record or the certificate has the wrong length.
std::shared_ptr<const CheckedCertificate> CheckCertificateOnce(ByteView issuerKeyRecord, ByteView certificate);

// The result of CheckCertificate with an issuer key already built.
std::optional<CertificateCheck> CheckCertificateWith(const RsaPublicKey& issuer, ByteView certificate);

}  // namespace VYTachoData::modCrypt::detail
