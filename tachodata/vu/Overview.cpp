/*
 * Decodes the TREP 01 overview block field by field under BlockFields. It uses the download time
 * as the signing time and classifies the member-state certificate only when signature checks are
 * on. Signed data starts at kSignedFrom.
 */
#include "vu/Overview.h"

#include "crypt/modCrypt.h"
#include "values/Make.h"
#include "values/SignatureChecks.h"

namespace VYTachoData {

Overview::Overview() {
    memberState_ = Make<Certificate>();
    equipment_ = Make<Certificate>();
}

void Overview::setValue(ByteView block) {
    BlockFields f(block, error_);
    f.Read(*memberState_, Certificate::kWidth);
    f.Read(*equipment_, Certificate::kWidth);
    f.Read(*vin_, 17);
    f.Read(*registration_, 15);
    f.ReadScalar(*currentDateTime_, 4);
    f.Read(*period_, VuDownloadablePeriod::kWidth);
    f.ReadScalar(*slots_, 1);
    f.Read(*download_, VuDownloadActivityData::kWidth);
    f.Records(f.Count(1), VuCompanyLocksRecord::kWidth, *locks_);
    f.Records(f.Count(1), VuControlActivityRecord::kWidth, *controls_);
    // This runs after currentDateTime_ is read, so the signing time is the decoded one.
    setSignedAt(static_cast<std::uint32_t>(currentDateTime_->Value()));
    if (SignatureChecks::Enabled()) testEquipment_ = modCrypt::TestCertificate(memberState_->ToString());
    Finish(f, block, kSignedFrom);
}

}  // namespace VYTachoData
