#include "vu/Activities.h"

#include <string>
#include "values/Make.h"

namespace VYTachoData {

void Activities::Prepare(Activity& day) {
    day.setMemberStateCertificate(memberState_);
    day.setVUCertivicate(vu_);
    day.setSignedAt(signedAt_);
}

// Keys are up to 4 bytes (fewer only for a cut-off block); the length goes
// into the upper half so that short keys never equal full ones.
std::uint64_t Activities::KeyOf(ByteView key) {
    std::uint64_t value = 0;
    for (std::uint8_t b : key.first(std::min<std::size_t>(key.size(), 4))) value = value << 8 | b;
    return static_cast<std::uint64_t>(key.size()) << 32 | value;
}

std::shared_ptr<Activity> Activities::Add(ByteView block) {
    auto day = Make<Activity>();
    Prepare(*day);
    std::string failure;
    try {
        day->setValue(Mid(block, 2, block.size()));
    } catch (const TachoError& e) {
        if (e.Number() != kInvalidPropertyValue && e.Number() != kDuplicateKey) throw;
        failure = e.what();
    }
    if (byKey_.try_emplace(KeyOf(Mid(block, 2, 4)), day).second)
        Append(day);
    else
        failure = TachoError(kDuplicateKey, "day already downloaded").what();
    if (!failure.empty()) {
        error_ = true;
        throw TachoError(kInvalidPropertyValue, failure);
    }
    return day;
}

std::shared_ptr<Activity> Activities::Item(ByteView key) const {
    auto found = byKey_.find(KeyOf(key));
    if (found == byKey_.end()) throw TachoError(kInvalidProcedureCall, "no day with this key");
    return found->second;
}

}  // namespace VYTachoData
