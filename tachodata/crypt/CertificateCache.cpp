/*
 * Keeps one process-wide, mutex-guarded map from the issuer key record followed by the certificate
 * bytes to the checked result. Once more than kCapacity entries are held, the oldest is dropped.
 * CheckCertificateOnce looks there first; on a miss it builds the issuer key, checks the
 * certificate and stores the outcome. Failed checks are stored as well, so a bad certificate is
 * not checked again either.
 */
#include "CertificateCache.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace VYTachoData::modCrypt::detail {
namespace {

// Enough for the member-state certificates of every nation and the card
// certificates of a large batch; about 2 KiB each.
constexpr std::size_t kCapacity = 1024;

class Cache {
public:
    std::shared_ptr<const CheckedCertificate> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second;
    }
    void Add(const std::string& key, std::shared_ptr<const CheckedCertificate> entry) {
        std::lock_guard lock(mutex_);
        // Find and Add lock separately, so two threads may check the same pair at once. The later
        // Add then keeps the first entry and does not queue the key twice, which keeps order_ and
        // entries_ the same size.
        if (!entries_.emplace(key, std::move(entry)).second) return;
        order_.push_back(key);
        // Eviction follows insertion order, not use: an entry that is found often still leaves
        // after kCapacity newer ones.
        if (order_.size() > kCapacity) {
            entries_.erase(order_.front());
            order_.pop_front();
        }
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const CheckedCertificate>> entries_;
    std::deque<std::string> order_;  // oldest first
};

Cache& TheCache() {
    // A function-local static is built once on first use, and C++ makes that initialisation
    // thread-safe.
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const CheckedCertificate> CheckCertificateOnce(ByteView issuerKeyRecord, ByteView certificate) {
    // The cache key is both buffers, so the same certificate under another issuer is a separate
    // entry.
    if (issuerKeyRecord.size() != kKeyRecordSize || certificate.size() != kCertificateSize) return nullptr;
    std::string key(reinterpret_cast<const char*>(issuerKeyRecord.data()), issuerKeyRecord.size());
    key.append(reinterpret_cast<const char*>(certificate.data()), certificate.size());
    if (auto found = TheCache().Find(key)) return found;

    auto entry = std::make_shared<CheckedCertificate>();
    // When the issuer record builds no key, a default CertificateCheck with no holder key is
    // cached.
    if (auto issuer = RsaPublicKey::FromRecord(issuerKeyRecord)) {
        if (auto check = CheckCertificateWith(*issuer, certificate)) entry->check = std::move(*check);
        if (entry->check.Verified()) entry->holderKey = RsaPublicKey::FromRecord(entry->check.HolderKeyRecord());
    }
    TheCache().Add(key, entry);
    return entry;
}

}  // namespace VYTachoData::modCrypt::detail
