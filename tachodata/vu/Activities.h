#pragma once
// All downloaded days, keyed by the 4 raw bytes of each day's time.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "values/Certificate.h"
#include "values/Collection.h"
#include "vu/Activity.h"

namespace VYTachoData {

class Activities : public Collection<Activity> {
public:
    // Takes a whole TREP 02 block (header included) and adds its day under
    // the key of bytes 3-6. A day that fails to decode is still added; a key
    // already present is not added again (457). Either sets Error and ends in
    // 380 after the rest of the work is done. Other errors pass.
    std::shared_ptr<Activity> Add(ByteView block);

    using Collection<Activity>::Item;
    // The day with these 4 raw key bytes; 5 when there is none.
    std::shared_ptr<Activity> Item(ByteView key) const;

    // Passed on to every day added afterwards.
    void setMemberStateCertificate(std::shared_ptr<Certificate> certificate) { memberState_ = std::move(certificate); }
    void setVUCertivicate(std::shared_ptr<Certificate> certificate) { vu_ = std::move(certificate); }
    void setSignedAt(std::optional<std::uint32_t> signedAt) { signedAt_ = signedAt; }
    bool Error() const { return error_; }

protected:
    void Prepare(Activity& day) override;

private:
    static std::uint64_t KeyOf(ByteView key);

    std::shared_ptr<Certificate> memberState_;
    std::shared_ptr<Certificate> vu_;
    std::optional<std::uint32_t> signedAt_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Activity>> byKey_;
    bool error_ = false;
};

}  // namespace VYTachoData
