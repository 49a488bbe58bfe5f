/*
 * Caches parsed certificates and successful verifications, keyed by encoded certificate bytes.
 * Parse and SignedBy both look up under the mutex, do the costly work unlocked, then record the
 * result under the mutex again, so two threads may repeat the work; the first result stored wins.
 */
#include "VerifiedCertificates.h"

#include <algorithm>

#include "EccPublicKey.h"

namespace VYTachoData::detail {
namespace {

std::string Text(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string KeyOf(const EccCertificate& holder) {
    // The NUL separator keeps curve name and point apart in the joined key.
    return std::string(holder.CurveName()) + '\0' + Text(holder.PublicPoint());
}

}  // namespace

VerifiedCertificates& VerifiedCertificates::Instance() {
    static VerifiedCertificates instance;
    return instance;
}

VerifiedCertificates::Entry& VerifiedCertificates::Slot(const std::string& bytes) {
    // At 1024 entries, a 1025th distinct certificate empties the whole map first; looking up a
    // stored one never clears. Callers keep their shared_ptrs.
    if (entries_.size() >= kCapacity && !entries_.contains(bytes)) entries_.clear();
    return entries_[bytes];
}

std::shared_ptr<const EccCertificate> VerifiedCertificates::Parse(ByteView bytes) {
    const std::string text = Text(bytes);
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(text); found != entries_.end() && found->second.certificate)
            return found->second.certificate;
    }
    // Parsing imports the key: done outside the lock.
    auto parsed = std::make_shared<const EccCertificate>(EccCertificate::Parse(bytes));
    std::lock_guard lock(mutex_);
    auto& entry = Slot(text);
    // A parse stored meanwhile by another thread is returned instead, so callers share one object.
    if (!entry.certificate) entry.certificate = parsed;
    return entry.certificate;
}

bool VerifiedCertificates::SignedBy(const EccCertificate& issuer, const EccCertificate& certificate) {
    if (!issuer.PublicKey()) return false;
    const std::string text = Text(certificate.Encoded());
    const std::string key = KeyOf(issuer);
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(text); found != entries_.end()) {
            const auto& keys = found->second.issuerKeys;
            // Matched on the issuer's curve and point, not its certificate, so another issuer with
            // the same key reuses the success.
            if (std::ranges::find(keys, key) != keys.end()) return true;
        }
    }
    // Only successes are remembered; a failing pair is verified again on every call.
    if (!ecc::Verify(issuer.PublicKey(), certificate.Body(), certificate.Signature())) return false;
    std::lock_guard lock(mutex_);
    auto& keys = Slot(text).issuerKeys;
    // Another thread may have added the same key while this one verified.
    if (std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
    return true;
}

}  // namespace VYTachoData::detail
