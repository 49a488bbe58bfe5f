#pragma once
// Parsed certificates and their successful verifications, remembered by
// their bytes for the life of the process: a batch of downloads carries the
// same few certificates over and over, and each costs an import and an ECDSA
// verification. Bounded (emptied when full) and safe to use from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "EccCertificate.h"

namespace VYTachoData::detail {

class VerifiedCertificates {
public:
    static constexpr std::size_t kCapacity = 1024;

    static VerifiedCertificates& Instance();

    // The parsed certificate of bytes; throws TachoError as EccCertificate::Parse.
    std::shared_ptr<const EccCertificate> Parse(ByteView bytes);
    // Whether the signature of certificate verifies under the key of issuer.
    bool SignedBy(const EccCertificate& issuer, const EccCertificate& certificate);

private:
    struct Entry {
        std::shared_ptr<const EccCertificate> certificate;
        std::vector<std::string> issuerKeys;  // keys (curve and point) it verified under
    };
    Entry& Slot(const std::string& bytes);  // with mutex_ held

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace VYTachoData::detail
